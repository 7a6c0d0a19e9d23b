#!/usr/bin/env bash
# Runs the viewer under Xvfb and takes a screenshot at each step of a visit:
# the opening, the selection screen, comic 1 at page 1 and page 2, and the
# open buy panel. Each step waits until the screen shows what it expects and
# has stopped changing, and fails with a message when that does not happen
# within a deadline.
#
#   scripts/screenshots.sh KOMA_EXECUTABLE DIR
set -euo pipefail
koma="$(realpath "$1")"
out="$2"
mkdir -p "$out"
out="$(realpath "$out")"

source "$(dirname "$0")/xvfb.sh"
koma_xvfb=""
viewer=""
cleanup() {
    [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
    [ -n "$koma_xvfb" ] && kill "$koma_xvfb" 2>/dev/null || true
    rm -rf "${work:-}"
}
trap cleanup EXIT
koma_start_xvfb 800x600x24

"$koma" >/dev/null 2>&1 &
viewer=$!

# Both windows are 600 x 420 and centred on the 800 x 600 screen, without a
# window manager's frame: the client area starts at (100, 90).
screen_width=800
left=100
top=90
click() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; }

# The screen as raw 8-bit RGB, and one pixel of such a capture as
# "red green blue", in the windows' client coordinates.
work="$(mktemp -d)"
capture() { import -window root -depth 8 "rgb:$1"; }
rgb() { # capture, x, y
    local red green blue
    read -r red green blue <<<"$(od -An -tu1 -N3 -j $((((top + $3) * screen_width + left + $2) * 3)) "$1")"
    echo "$red $green $blue"
}
channel() { # capture, 0 red / 1 green / 2 blue, x, y
    local value
    value=$(od -An -tu1 -N1 -j $((((top + $4) * screen_width + left + $3) * 3 + $2)) "$1")
    echo $((value))
}
red() { channel "$1" 0 "$2" "$3"; }
green() { channel "$1" 1 "$2" "$3"; }
blue() { channel "$1" 2 "$2" "$3"; }

# What each step waits for, in the capture given.
opening() { [ "$(blue "$1" 20 20)" -gt "$(red "$1" 20 20)" ]; } # the night sky
selection() { # the wooden shelf with a thumbnail on it, the opening gone
    [ "$(red "$1" 300 195)" -gt "$(blue "$1" 300 195)" ] &&
        [ "$(rgb "$1" 90 60)" != "$(rgb "$1" 60 60)" ] && ! opening "$1"
}
viewer() { # the page's black frame on white, the buy button closed (blue)
    [ "$(red "$1" 312 50)" -lt 60 ] && [ "$(red "$1" 304 0)" -gt 200 ] &&
        [ "$(blue "$1" 150 208)" -gt "$(green "$1" 150 208)" ]
}
next_page() { # the viewer with another page than the first
    viewer "$1" && { [ "$(rgb "$1" 450 250)" != "$(rgb "$work/page1" 450 250)" ] ||
        [ "$(rgb "$1" 380 100)" != "$(rgb "$work/page1" 380 100)" ]; }
}
buy_panel() { # the white text box over the page, the buy button open (green)
    [ "$(rgb "$1" 450 380)" = "255 255 255" ] &&
        [ "$(green "$1" 150 208)" -gt "$(blue "$1" 150 208)" ]
}

# Takes the screenshot NAME once the screen shows what the step waits for and
# has stopped changing (two captures in a row alike), and keeps its capture
# as KEEP for later steps; fails at the deadline.
patience=15 # seconds; five steps stay within the end-to-end test's two minutes
shot() { # name, what the step waits for, condition, keep
    local deadline=$((SECONDS + patience))
    rm -f "$work/last"
    until capture "$work/now" && "$3" "$work/now" && cmp -s "$work/now" "$work/last"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "screenshots.sh: $1: no $2 on the screen after $patience seconds" >&2
            exit 1
        fi
        if [ -e "$work/now" ]; then mv "$work/now" "$work/last"; fi
        sleep 0.1
    done
    convert -size "${screen_width}x600" -depth 8 "rgb:$work/now" "$out/$1"
    [ -z "${4:-}" ] || cp "$work/now" "$work/$4"
    echo "$out/$1"
}

# The opening shows from the moment the window is mapped, for two seconds.
shot 1-opening.png "opening picture" opening
shot 2-selection.png "selection screen" selection
click $((84 + 48)) $((52 + 67))        # the first thumbnail
shot 3-comic-page1.png "comic at its first page" viewer page1
click $((201 + 17)) $((386 + 12))      # the next-page arrow
shot 4-comic-page2.png "comic at its second page" next_page
click $((140 + 69)) $((198 + 10))      # the buy button
shot 5-buy-panel.png "open buy panel" buy_panel
