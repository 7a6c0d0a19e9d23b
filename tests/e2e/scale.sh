#!/usr/bin/env bash
# End to end at the desktop's scale (QT_SCALE_FACTOR) under Xvfb:
#
#   scale.sh KOMA 2      exact: every picture is its GIF in 2 x 2 blocks, the
#                        text is drawn at device resolution (not in blocks)
#   scale.sh KOMA 1.5    every picture is its GIF enlarged evenly, within the
#                        tolerance of scaled-window.sh
#
# At both the window has the device size of the scale, and clicks at the
# centres of the thumbnail and the four arrows land on them. Skipped (exit 77)
# where Xvfb, xdotool, xwininfo or ImageMagick are absent.
set -euo pipefail
koma="$(realpath "$1")"
factor="$2"
tools=(Xvfb xdotool xwininfo import convert compare)
source "$(dirname "$0")/scaled-window.sh"
case "$factor" in
2) scale_num=2 scale_den=1 ;;
1.5) scale_num=3 scale_den=2 ;;
*) echo "scale.sh: a factor of 2 or 1.5" >&2; exit 2 ;;
esac
koma_start_xvfb 1600x1000x24

QT_SCALE_FACTOR="$factor" "$koma" >/dev/null 2>&1 &
viewer=$!

# The window is centred on the 1600 x 1000 screen.
width=$(device 600)
height=$(device 420)
left=$(((1600 - width) / 2))
top=$(((1000 - height) / 2))

expect "the opening covers the window" shows Shl00.gif 0 0 600 420
# A click on the opening ends it; at this place it does nothing on the
# selection screen, should the opening have ended by itself first.
click 10 10
expect "the window is ${width} x ${height} device pixels" window_is "$width" "$height"
expect "the selection screen's top" shows Shl02.gif 0 0 600 52
expect "the first thumbnail" shows Ph01.gif 84 52 96 134
click $((84 + 48)) $((52 + 67))
expect "a click on the thumbnail opens page 1" shows C0101.gif 304 0 296 420
expect "the viewer's background" shows Shl01.gif 0 0 26 21
if [ "$factor" = 2 ]; then
    expect "the story is drawn at device resolution" text_at_device_resolution 27 229 255 112
fi
click $((201 + 17)) $((386 + 12))
expect "a click at the next-page arrow's centre shows page 2" shows C0102.gif 304 0 296 420
click $((159 + 17)) $((386 + 12))
expect "a click at the previous-page arrow's centre shows page 1" shows C0101.gif 304 0 296 420
click $((244 + 17)) $((386 + 12))
expect "a click at the next-comic arrow's centre shows comic 2" shows C0201.gif 304 0 296 420
click $((117 + 17)) $((386 + 12))
expect "a click at the previous-comic arrow's centre shows comic 1" shows C0101.gif 304 0 296 420
[ "$failures" -eq 0 ]
