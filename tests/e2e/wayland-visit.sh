#!/usr/bin/env bash
# End to end under Wayland: the real executable on the sample catalogue
# (QT_QPA_PLATFORM=wayland) in a private headless sway, clicked through
# virtual_pointer and keyed with wtype, through the visit of the X11 and
# Windows end-to-end tests. The windows are found where sway put them (its
# tree gives the place of each window's content). Every picture a screen
# shows is its GIF pixel for pixel, and the five screens of the X11 visit
# equal their golden copies in golden/ (the window's part of them: sway
# draws its own frame around the window). The arrows clicked and by keys;
# a press released outside the window turns no page; the buy panel, MENU,
# the digits, Tab and Enter; the zoom to 2 x and back, full screen at 3 x
# and back; F1, the quit question answered No and Yes; the selection screen
# and the viewer appear where the window before them was, with no bare
# screen between them; and the viewer says nothing on its standard error
# all along (no grab that Wayland refuses is asked for).
#
#   tests/e2e/wayland-visit.sh KOMA VIRTUAL_POINTER
#
# Skipped (exit 77) where sway, grim, wtype, jq, setpriv or ImageMagick
# are absent.
set -euo pipefail
koma="$(realpath "$1")"
pointer="$(realpath "$2")"
golden="$(cd "$(dirname "$0")" && pwd)/golden"
tools=(convert compare identify)
# Room for the window at 3 x in full screen.
screen=2000x1400
source "$(dirname "$0")/wayland-session.sh"
source "$(dirname "$0")/visit-steps.sh"
left=0
top=0
scale=1 # device pixels to a pixel of the window

# A click at x, y of the window, and at the centre of a control.
click() { pointer_step click $((left + $1 * scale)) $((top + $2 * scale)); }
click_on() { # control
    local x y
    read -r x y <<<"$(centre "$1")"
    click "$x" "$y"
}

# The window's x, y, width x height, as a PNG file.
capture() { # x, y, width, height, file
    in_session grim -g "$((left + $1 * scale)),$((top + $2 * scale)) $(($3 * scale))x$(($4 * scale))" "$5"
}
# The area at x, y, width x height shows the GIF's top-left width x height,
# each of its pixels a block of scale x scale.
# (Each expected picture is made once: the opening lasts two seconds.)
shows() { # gif, x, y, width, height
    local expected="$work/expected-$1-$4x$5-$scale.png"
    [ -f "$expected" ] ||
        convert "$data/$1[0]" -crop "$4x$5+0+0" +repage -filter point -resize "$((scale * 100))%" \
            "$expected"
    capture "$2" "$3" "$4" "$5" "$work/actual.png"
    [ "$(compare -metric AE "$expected" "$work/actual.png" null: 2>&1)" = 0 ]
}
# The window's part of the golden screenshot NAME, which shows it centred on
# an X11 screen.
golden_window() { # name
    local size
    size="$(identify -format '%w %h' "$golden/$1")"
    convert "$golden/$1" -crop "${width}x${height}+$(((${size% *} - width) / 2))+$(((${size#* } - height) / 2))" \
        +repage "$work/golden-$1"
}
# The window is its golden copy NAME.
screen_is_golden() { # name
    [ -f "$work/golden-$1" ] || golden_window "$1"
    capture 0 0 "$width" "$height" "$work/$1"
    same_as_golden "$work/golden-$1" "$work/$1"
}
# The buy panel's white text box covers the page.
buy_panel_open() {
    capture $((sample_left + 146)) $((sample_top + 380)) 1 1 "$work/point.png"
    [ "$(pixel "$work/point.png" 0 0)" = "255,255,255" ]
}
windows_shown() { koma_windows | grep -c . || true; }
one_window() { [ "$(windows_shown)" -eq 1 ]; }
a_box_too() { [ "$(windows_shown)" -ge 2 ]; }
running() { kill -0 "$viewer" 2>/dev/null; }
ended() { ! running; }
# sway centres a window on the output each time it is mapped, and the zoom
# shows the window anew at its new size.
window_centred() { # width, height
    window_placed "$1" "$2" && [ "$left" -eq $(((screen_width - $1) / 2)) ] &&
        [ "$top" -eq $(((screen_height - $2) / 2)) ]
}
# The window of width x height is at the place noted last.
still_at() { # width, height
    local was_left=$left was_top=$top
    window_placed "$1" "$2" && [ "$left" = "$was_left" ] && [ "$top" = "$was_top" ]
}

read -r _ _ width height <<<"$(place FrmMain)"
read -r _ thumbnail_top _ _ <<<"$(place FrmSelect_ISample1)"
read -r sample_left sample_top _ _ <<<"$(place FrmMain_PSub)"
read -r title_left title_top _ _ <<<"$(place FrmMain_PTitle)"

# The opening lasts two seconds: it is judged on captures of the place
# where sway centres the window, from the start, each against its picture
# and its golden copy made beforehand; the window's place is checked after.
golden_window 1-opening.png
read -r _ _ opening_width opening_height <<<"$(place FrmMain_POpen)"
convert "$data/Shl00.gif[0]" -crop "${opening_width}x${opening_height}+0+0" +repage \
    "$work/expected-opening.png"
opening_shows() {
    capture 0 0 "$width" "$height" "$work/1-opening.png"
    convert "$work/1-opening.png" -crop "$(place FrmMain_POpen | awk '{ print $3 "x" $4 "+" $1 "+" $2 }')" \
        +repage "$work/opening.png"
    same_as_golden "$work/expected-opening.png" "$work/opening.png" &&
        same_as_golden "$work/golden-1-opening.png" "$work/1-opening.png"
}
left=$(((screen_width - width) / 2))
top=$(((screen_height - height) / 2))
start_viewer
expect "the opening picture, and 1-opening.png is its golden copy" opening_shows
expect "the opening shows in a $width x $height window" window_centred "$width" "$height"
visit_selection_screen
expect "the selection screen where the opening was" still_at "$width" "$height"
visit_first_comic
expect "the viewer where the selection screen was" still_at "$width" "$height"
visit_arrows

# The compositor holds the pointer for the window from a press to the last
# release, and the viewer asks for no grab: the pressed arrow keeps the
# pointer while it is outside the window, hides again when it comes back,
# and a release outside the window is no click.
# The press is near the arrow's bottom-right corner: sway draws the
# pointer while a button is held, below and right of that point, so the
# arrow's area is judged above and left of it.
read -r arrow_left arrow_top arrow_width arrow_height <<<"$(place FrmMain_BRight)"
x=$((arrow_left + arrow_width - 4))
y=$((arrow_top + arrow_height - 4))
judged=("$arrow_left" "$arrow_top" $((arrow_width - 10)) $((arrow_height - 8)))
capture "${judged[@]}" "$work/arrow.png"
arrow_shows() { capture "${judged[@]}" "$work/now.png" && same_as_golden "$work/arrow.png" "$work/now.png"; }
background_shows() { # the part of Shl01.gif there
    convert "$data/Shl01.gif[0]" -crop "${judged[2]}x${judged[3]}+${judged[0]}+${judged[1]}" +repage \
        "$work/under.png"
    capture "${judged[@]}" "$work/now.png"
    same_as_golden "$work/under.png" "$work/now.png"
}
pointer_step move $((left + x)) $((top + y))
pointer_step press
expect "the pressed arrow hides" background_shows
pointer_step move $((left + width + 40)) $((top + height + 40))
expect "the pointer outside the window: the arrow shows again" arrow_shows
pointer_step move $((left + x)) $((top + y))
expect "the pointer back over it: it hides again" background_shows
pointer_step move $((left + width + 40)) $((top + height + 40))
pointer_step release
expect "released outside the window: still comic 2 at page 1" shows C0201.gif $(place FrmMain_PSub)
expect "and the arrow as before" arrow_shows
click_on FrmMain_BRight
expect "the next click on the arrow is one: page 2" shows C0202.gif $(place FrmMain_PSub)

# The window that appears waits for its first frame before the one it
# replaces hides: between the viewer and the selection screen the screen is
# never bare. The window's centre, watched while the screens change, never
# shows the desktop (the colour of the output's corner, where no window is).
pixel_at() { # x, y on the screen: "red green blue"
    in_session grim -t ppm -g "$1,$2 1x1" - | tail -c 3 | od -An -tu1 | xargs
}
desktop="$(pixel_at 1 1)"
watch_centre() { # file: thirty looks at the window's centre, two seconds or so
    local look
    for look in $(seq 30); do
        pixel_at $((left + width / 2)) $((top + height / 2))
    done >"$1"
}
never_bare() { ! grep -qx "$desktop" "$1"; }
for round in 1 2; do
    watch_centre "$work/to-selection-$round" &
    watcher=$!
    key m
    wait "$watcher"
    expect "M, round $round: the selection screen" shows Shl02.gif 0 0 "$width" "$thumbnail_top"
    expect "and the screen never bare on the way" never_bare "$work/to-selection-$round"
    watch_centre "$work/to-viewer-$round" &
    watcher=$!
    key 2
    wait "$watcher"
    expect "2, round $round: comic 2" shows C0201.gif $(place FrmMain_PSub)
    expect "and the screen never bare on the way" never_bare "$work/to-viewer-$round"
done

visit_menu_and_keys
expect "after MENU and back, the viewer where it was" still_at "$width" "$height"

# The zoom: Ctrl++ to 2 x, a click there, Ctrl+0 back; F11 to full screen
# at 3 x, centred on black, a click there, F11 back.
key ctrl+plus
scale=2
expect "Ctrl++ makes the window $((width * 2)) x $((height * 2))" window_centred $((width * 2)) $((height * 2))
expect "the page in 2 x 2 blocks" shows C0101.gif $(place FrmMain_PSub)
expect "the viewer's background in 2 x 2 blocks" shows Shl01.gif 0 0 "$title_left" "$title_top"
click_on FrmMain_BRight
expect "a click at the next-page arrow's centre shows page 2" shows C0102.gif $(place FrmMain_PSub)
key ctrl+0
scale=1
expect "Ctrl+0 brings back $width x $height" window_centred "$width" "$height"
expect "page 2 exactly as at the start" shows C0102.gif $(place FrmMain_PSub)

key F11
expect "F11 fills the screen" full_screen
scale=3
# The window at 3 x inside: what is not black on the screen, centred to
# within a pixel of the window's own.
window_centred_on_black() {
    in_session grim "$work/screen.png"
    centred_on_black "$work/screen.png" $((width * 3)) $((height * 3))
}
expect "the window at 3 x, centred on black" window_centred_on_black
expect "the page in 3 x 3 blocks" shows C0102.gif $(place FrmMain_PSub)
click_on FrmMain_BRight
expect "a click at the next-page arrow's centre shows page 3" shows C0103.gif $(place FrmMain_PSub)
key F11
scale=1
expect "F11 again: a $width x $height window" window_centred "$width" "$height"
expect "page 3 exactly" shows C0103.gif $(place FrmMain_PSub)

visit_boxes_and_quit

expect "the viewer wrote nothing on its standard error" test ! -s "$work/koma.err"
[ -s "$work/koma.err" ] && sed 's/^/    /' "$work/koma.err"
[ "$failures" -eq 0 ]
