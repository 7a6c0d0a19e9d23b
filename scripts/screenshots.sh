#!/usr/bin/env bash
# Runs the viewer under Xvfb and takes a screenshot at each step of a visit:
# the opening, the selection screen, comic 1 at page 1 and page 2, and the
# open buy panel. Each step waits until the screen has changed from the step
# before (from the empty screen, for the first) and then stays still, and
# fails with a message when that does not happen within a deadline. What the
# screens show is for the caller to judge (tests/e2e/visit.sh).
#
#   scripts/screenshots.sh KOMA_EXECUTABLE DIR
#
# The controls are clicked where the build's koma_places found them (KOMA_PLACES,
# see scripts/checks.sh).
set -euo pipefail
koma="$(realpath "$1")"
out="$2"
mkdir -p "$out"
out="$(realpath "$out")"

here="$(dirname "$0")"
source "$here/checks.sh"
source "$here/xvfb.sh"
load_places
koma_xvfb=""
viewer=""
work="$(mktemp -d)"
cleanup() {
    [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
    [ -n "$koma_xvfb" ] && kill "$koma_xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
screen_width=800
screen_height=600
koma_start_xvfb "${screen_width}x${screen_height}x24"

# The screen as raw 8-bit RGB.
capture() { import -window root -depth 8 "rgb:$1"; }
capture "$work/before" # the empty screen

"$koma" >/dev/null 2>&1 &
viewer=$!

# Both windows are centred on the screen, without a window manager's frame.
read -r _ _ width height <<<"$(place FrmMain)"
left=$(((screen_width - width) / 2))
top=$(((screen_height - height) / 2))
click() { # control
    local x y
    read -r x y <<<"$(centre "$1")"
    xdotool mousemove $((left + x)) $((top + y)) click 1
}

# The screen differs from the step before and has not changed over the last
# `still` captures, a tenth of a second apart at least.
still=3
settled() {
    capture "$work/now"
    if cmp -s "$work/now" "$work/before"; then
        unchanged=0
    elif cmp -s "$work/now" "$work/last"; then
        unchanged=$((unchanged + 1))
    else
        unchanged=1
    fi
    mv "$work/now" "$work/last"
    [ "$unchanged" -ge "$still" ]
}

# Takes the screenshot NAME once the screen has settled after the step.
patience=15 # seconds; five steps stay within the end-to-end test's two minutes
shot() { # name, what the step shows
    unchanged=0
    rm -f "$work/last"
    wait_until "$patience" "screenshots.sh: $1: no $2 that stays on the screen" settled || exit 1
    convert -size "${screen_width}x${screen_height}" -depth 8 "rgb:$work/last" "$out/$1"
    mv "$work/last" "$work/before"
    echo "$out/$1"
}

# The opening shows from the moment the window is mapped, for two seconds.
shot 1-opening.png "opening picture"
shot 2-selection.png "selection screen"
click FrmSelect_ISample1
shot 3-comic-page1.png "comic at its first page"
click FrmMain_BRight
shot 4-comic-page2.png "comic at its second page"
click FrmMain_BBuy
shot 5-buy-panel.png "open buy panel"
