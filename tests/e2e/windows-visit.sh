#!/usr/bin/env bash
# End to end on Windows' build: koma.exe on the sample catalogue under Wine,
# in Xvfb with openbox, clicked and keyed with xdotool through the visit of
# the Linux end-to-end test. Every picture a screen shows is its GIF pixel
# for pixel; each of the five screens of the visit equals its golden copy in
# golden-windows/ (the client area of the viewer's window: its text is drawn
# by Windows' font engine, so the copies are Windows' own). After a change
# meant to be seen, write them again with KOMA_WRITE_GOLDEN=1. Then a copy
# of the catalogue without one comic's data text: its error box, answered
# with Enter, and the viewer going on from the selection screen.
#
#   tests/e2e/windows-visit.sh KOMA_EXE [CATALOGUE]
#
# KOMA_EXE runs on the catalogue beside it, or in a copy of CATALOGUE (a
# folder of Koma.ini and Data) when one is given.
#
# Skipped (exit 77) where Wine, Xvfb, openbox, xdotool, xwininfo or
# ImageMagick are absent.
set -euo pipefail
koma="$(realpath "$1")"
catalogue="$(realpath "${2:-$(dirname "$1")}")"
golden="$(cd "$(dirname "$0")" && pwd)/golden-windows"
tools=(xdotool xwininfo import convert compare)
source "$(dirname "$0")/wine-session.sh"
source "$(dirname "$0")/visit-steps.sh"
load_places
expect_seconds=15
left=0
top=0

# koma.exe in a folder of its own with a copy of the catalogue.
folder="$work/catalogue"
mkdir "$folder"
cp -R "$catalogue/Koma.ini" "$catalogue/Data" "$folder/"
cp "$koma" "$folder/koma.exe"
data="$folder/Data"
viewer=""
start_viewer() {
    (cd "$folder" && exec wine koma.exe >/dev/null 2>&1) &
    viewer=$!
}
start_viewer

# The client area of a window of koma.exe (Wine names the class after the
# executable) that shows at width x height: left and top set from it.
placed() { window_placed "$1" "$2" --class koma.exe; } # width, height
# How many of the program's windows show: the viewer's and any box's.
windows_shown() { xdotool search --onlyvisible --class koma.exe 2>/dev/null | wc -l; }
one_window() { [ "$(windows_shown)" -eq 1 ]; }
a_box_too() { [ "$(windows_shown)" -ge 2 ]; }
running() { kill -0 "$viewer" 2>/dev/null; }
ended() { ! running; }

click() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; }
click_on() { # control
    local x y
    read -r x y <<<"$(centre "$1")"
    click "$x" "$y"
}
key() { xdotool key "$1"; }

# The client area at x, y, width x height, as a PNG file.
capture() { # x, y, width, height, file
    import -window root -crop "$3x$4+$((left + $1))+$((top + $2))" +repage "$5"
}
# The area at x, y, width x height shows the GIF's top-left width x height.
shows() { # gif, x, y, width, height
    convert "$data/$1[0]" -crop "$4x$5+0+0" +repage "$work/expected.png"
    capture "$2" "$3" "$4" "$5" "$work/actual.png"
    [ "$(compare -metric AE "$work/expected.png" "$work/actual.png" null: 2>&1)" = 0 ]
}
# The buy panel's white text box covers the page.
buy_panel_open() {
    capture $((sample_left + 146)) $((sample_top + 380)) 1 1 "$work/point.png"
    [ "$(pixel "$work/point.png" 0 0)" = "255,255,255" ]
}
# The whole client area is its golden copy NAME (or becomes it).
screen_is_golden() { # name
    capture 0 0 "$width" "$height" "$work/$1"
    if [ -n "${KOMA_WRITE_GOLDEN:-}" ]; then
        mkdir -p "$golden" && cp "$work/$1" "$golden/$1"
    fi
    same_as_golden "$golden/$1" "$work/$1"
}

read -r _ _ width height <<<"$(place FrmMain)"
read -r _ thumbnail_top _ _ <<<"$(place FrmSelect_ISample1)"
read -r sample_left sample_top _ _ <<<"$(place FrmMain_PSub)"

expect "the opening shows in a $width x $height client area" placed "$width" "$height"
expect "the opening picture" shows Shl00.gif $(place FrmMain_POpen)
expect "1-opening.png is its golden copy" screen_is_golden 1-opening.png
visit_selection_screen
visit_first_comic
visit_arrows
visit_menu_and_keys
visit_boxes_and_quit

rm "$data/Data02.txt"
start_viewer
expect "the viewer starts again" placed "$width" "$height"
expect "the selection screen" shows Shl02.gif 0 0 "$width" "$thumbnail_top"
key 2
expect "comic 2 without its data text: an error box" a_box_too
key Return
expect "Enter answers OK" one_window
expect "and the selection screen stays, as on Linux" \
    shows Shl02.gif 0 0 "$width" "$thumbnail_top"
expect "with the viewer running" running
kill "$viewer"
[ "$failures" -eq 0 ]
