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
read -r _ _ window_width window_height <<<"$(place FrmMain)"
width=$(device "$window_width")
height=$(device "$window_height")
left=$(((1600 - width) / 2))
top=$(((1000 - height) / 2))
read -r _ thumbnail_top _ _ <<<"$(place FrmSelect_ISample1)"
read -r title_left title_top _ _ <<<"$(place FrmMain_PTitle)"

expect "the opening covers the window" shows Shl00.gif $(place FrmMain_POpen)
# A click on the opening ends it; at this place it does nothing on the
# selection screen, should the opening have ended by itself first.
click 10 10
expect "the window is ${width} x ${height} device pixels" window_is "$width" "$height"
expect "the selection screen's top" shows Shl02.gif 0 0 "$window_width" "$thumbnail_top"
expect "the first thumbnail" shows Ph01.gif $(place FrmSelect_ISample1)
click_on FrmSelect_ISample1
expect "a click on the thumbnail opens page 1" shows C0101.gif $(place FrmMain_PSub)
expect "the viewer's background" shows Shl01.gif 0 0 "$title_left" "$title_top"
if [ "$factor" = 2 ]; then
    expect "the story is drawn at device resolution" text_at_device_resolution $(place FrmMain_LStory)
fi
click_through_the_arrows
[ "$failures" -eq 0 ]
