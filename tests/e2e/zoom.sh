#!/usr/bin/env bash
# End to end: the reader's zoom and full screen, under Xvfb with a window
# manager (openbox), which full screen needs. On a 2000 x 1400 screen:
# Ctrl++ makes the window 1200 x 840 with every picture in exact 2 x 2 blocks
# and clicks landing on the same controls, Ctrl++ again 1800 x 1260 and Ctrl+-
# 1200 x 840 again (xdotool types the keys as the keyboard does: "+" with
# Shift on the US layout), Ctrl+0 brings back 600 x 420
# exactly, F11 shows it full screen at 3 x, centred on black, and F11 again
# leaves full screen. Skipped (exit 77) where Xvfb, openbox, xdotool, xwininfo
# or ImageMagick are absent.
set -euo pipefail
koma="$(realpath "$1")"
tools=(Xvfb openbox xprop xdotool xwininfo import convert compare)
source "$(dirname "$0")/scaled-window.sh"
koma_start_xvfb 2000x1400x24
koma_start_openbox "$work"

"$koma" >/dev/null 2>&1 &
viewer=$!

# The client area of the viewer's window that shows: left and top set from
# the window system, for the size given in device pixels.
placed() { window_placed "$1" "$2" --pid "$viewer"; } # width, height
source "$(dirname "$0")/zoom-steps.sh"
[ "$failures" -eq 0 ]
