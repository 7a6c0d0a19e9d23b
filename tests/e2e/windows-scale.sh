#!/usr/bin/env bash
# End to end on Windows' build at a display's scale: koma.exe on the sample
# catalogue under Wine, the display's dots an inch set in Wine's registry
# (LogPixels of HKCU\Control Panel\Desktop, which Wine takes as every
# display's), in Xvfb with openbox.
#
#   windows-scale.sh KOMA_EXE CATALOGUE 96    every picture is its GIF pixel
#                                             for pixel; the selection screen
#                                             and comic 1 equal their golden
#                                             copies (golden-windows/)
#   windows-scale.sh KOMA_EXE CATALOGUE 192   every picture is its GIF in 2 x 2
#                                             blocks, the text is drawn at
#                                             device resolution (not in blocks)
#   windows-scale.sh KOMA_EXE CATALOGUE 144   every picture is its GIF
#                                             enlarged evenly, within the
#                                             tolerance of scale-checks.sh
#
# At each the window's client area is the scale's device size, and clicks at
# the centres of a thumbnail and the four arrows land on them. Skipped (exit
# 77) where Wine, Xvfb, openbox, xdotool, xwininfo or ImageMagick are absent.
set -euo pipefail
koma="$(realpath "$1")"
catalogue="$(realpath "$2")"
dpi="$3"
golden="$(cd "$(dirname "$0")" && pwd)/golden-windows"
tools=(xdotool xwininfo import convert compare)
screen=2000x1400
source "$(dirname "$0")/wine-session.sh"
source "$(dirname "$0")/scale-checks.sh"
load_places
expect_seconds=15
case "$dpi" in
96) ;;
144) scale_num=3 scale_den=2 ;;
192) scale_num=2 scale_den=1 ;;
*) echo "windows-scale.sh: 96, 144 or 192 dots an inch" >&2; exit 2 ;;
esac
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    </dev/null >/dev/null 2>&1

koma_exe_folder "$koma" "$catalogue"
start_koma_exe

# The client area of koma.exe's window that shows at width x height device
# pixels: left and top set from it.
placed() { window_placed "$1" "$2" --class koma.exe; }
# The client area is its golden copy NAME, at 96 dots an inch.
screen_is_golden() { # name
    capture 0 0 "$window_width" "$window_height" "$work/$1"
    same_as_golden "$golden/$1" "$work/$1"
}

read -r _ _ window_width window_height <<<"$(place FrmMain)"
read -r _ thumbnail_top _ _ <<<"$(place FrmSelect_ISample1)"
read -r title_left title_top _ _ <<<"$(place FrmMain_PTitle)"
width=$(device "$window_width")
height=$(device "$window_height")

expect "the window is $width x $height device pixels" placed "$width" "$height"
expect "the opening covers the window" shows Shl00.gif $(place FrmMain_POpen)
# A click on the opening ends it; at this place it does nothing on the
# selection screen, should the opening have ended by itself first.
click 10 10
expect "the selection screen's top" shows Shl02.gif 0 0 "$window_width" "$thumbnail_top"
for n in 1 6; do
    expect "the thumbnail of comic $n" shows "Ph0$n.gif" $(place "FrmSelect_ISample$n")
done
[ "$dpi" != 96 ] || expect "the selection screen is its golden copy" screen_is_golden 2-selection.png
click_on FrmSelect_ISample1
expect "a click on the thumbnail opens page 1" shows C0101.gif $(place FrmMain_PSub)
expect "the viewer's background" shows Shl01.gif 0 0 "$title_left" "$title_top"
expect "comic 1's title picture" shows Title01.gif $(place FrmMain_PTitle)
if [ "$dpi" = 96 ]; then
    expect "comic 1 is its golden copy" screen_is_golden 3-comic-page1.png
elif [ "$dpi" = 192 ]; then
    expect "the story is drawn at device resolution" text_at_device_resolution $(place FrmMain_LStory)
fi
click_through_the_arrows
[ "$failures" -eq 0 ]
