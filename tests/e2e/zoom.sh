#!/usr/bin/env bash
# End to end: the reader's zoom and full screen, under Xvfb with a window
# manager (openbox), which full screen needs. On a 2000 x 1400 screen:
# Ctrl++ makes the window 1200 x 840 with every picture in exact 2 x 2 blocks
# and clicks landing on the same controls, Ctrl+0 brings back 600 x 420
# exactly, F11 shows it full screen at 3 x, centred on black, and F11 again
# leaves full screen. Skipped (exit 77) where Xvfb, openbox, xdotool, xwininfo
# or ImageMagick are absent.
set -euo pipefail
koma="$(realpath "$1")"
tools=(Xvfb openbox xprop xdotool xwininfo import convert compare)
source "$(dirname "$0")/scaled-window.sh"
koma_start_xvfb 2000x1400x24
HOME="$work" openbox --config-file /dev/null >/dev/null 2>&1 &
manager=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done

"$koma" >/dev/null 2>&1 &
viewer=$!

# The client area of the viewer's window that shows: left and top set from
# the window system, for the size given in device pixels.
placed() { # width, height
    local window
    for window in $(xdotool search --onlyvisible --pid "$viewer" 2>/dev/null); do
        local geometry
        geometry="$(xwininfo -id "$window")"
        if grep -q "Width: $1$" <<<"$geometry" && grep -q "Height: $2$" <<<"$geometry"; then
            left="$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")"
            top="$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")"
            return 0
        fi
    done
    return 1
}
key() { xdotool key "$1"; }

expect "the opening shows at 600 x 420" placed 600 420
expect "the opening" shows Shl00.gif 0 0 600 420
click 10 10
expect "the selection screen" shows Shl02.gif 0 0 600 52
click $((84 + 48)) $((52 + 67))
expect "comic 1 at page 1" shows C0101.gif 304 0 296 420

key ctrl+plus
scale_num=2
expect "Ctrl++ makes the window 1200 x 840" placed 1200 840
expect "the page in 2 x 2 blocks" shows C0101.gif 304 0 296 420
expect "the viewer's background in 2 x 2 blocks" shows Shl01.gif 0 0 26 21
expect "the story at device resolution" text_at_device_resolution 27 229 255 112
click $((201 + 17)) $((386 + 12))
expect "a click at the next-page arrow's centre shows page 2" shows C0102.gif 304 0 296 420

key ctrl+0
scale_num=1
expect "Ctrl+0 brings back 600 x 420" placed 600 420
expect "page 2 exactly as at the start" shows C0102.gif 304 0 296 420

key F11
scale_num=3
# What is not black on the screen: the window, 1800 x 1260, centred to within
# a pixel of the window's own (three device pixels).
centred_on_black() {
    import -window root "$work/screen.png"
    local shown
    shown="$(convert "$work/screen.png" -format '%@' info:)"
    [[ "$shown" =~ ^1800x1260\+([0-9]+)\+([0-9]+)$ ]] || return 1
    left="${BASH_REMATCH[1]}"
    top="${BASH_REMATCH[2]}"
    [ $((left - 100)) -ge -3 ] && [ $((left - 100)) -le 3 ] &&
        [ $((top - 70)) -ge -3 ] && [ $((top - 70)) -le 3 ]
}
expect "F11 fills the screen" placed 2000 1400
expect "the window at 3 x, centred on black" centred_on_black
expect "the page in 3 x 3 blocks" shows C0102.gif 304 0 296 420
expect "the background in 3 x 3 blocks" shows Shl01.gif 0 0 26 21
click $((201 + 17)) $((386 + 12))
expect "a click at the next-page arrow's centre shows page 3" shows C0103.gif 304 0 296 420

key F11
scale_num=1
expect "F11 again: a 600 x 420 window" placed 600 420
expect "page 3 exactly" shows C0103.gif 304 0 296 420
[ "$failures" -eq 0 ]
