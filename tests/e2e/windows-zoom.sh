#!/usr/bin/env bash
# End to end on Windows' build: the reader's zoom and full screen, koma.exe
# on the sample catalogue under Wine in Xvfb with openbox, through the steps
# of the Linux test (zoom-steps.sh): on a 2000 x 1400 screen Ctrl++ makes the
# window 1200 x 840 with every picture in exact 2 x 2 blocks, the story at
# device resolution and clicks landing on the same controls, Ctrl++ again
# 1800 x 1260, Ctrl+- 1200 x 840, Ctrl+0 600 x 420 exactly, F11 full screen
# at 3 x centred on black and F11 again back. Then the keys as other
# keyboards give them: Ctrl with the keypad's + and -, Ctrl+= and Ctrl with
# the keypad's 0.
#
#   tests/e2e/windows-zoom.sh KOMA_EXE CATALOGUE
#
# Skipped (exit 77) where Wine, Xvfb, openbox, xdotool, xwininfo or
# ImageMagick are absent.
set -euo pipefail
koma="$(realpath "$1")"
catalogue="$(realpath "$2")"
tools=(xdotool xwininfo import convert compare)
screen=2000x1400
source "$(dirname "$0")/wine-session.sh"
source "$(dirname "$0")/scale-checks.sh"
load_places
expect_seconds=15

koma_exe_folder "$koma" "$catalogue"
start_koma_exe

# The client area of koma.exe's window (Wine names the class after the
# executable) that shows at width x height device pixels.
placed() { window_placed "$1" "$2" --class koma.exe; }
source "$(dirname "$0")/zoom-steps.sh"

key ctrl+KP_Add
scale_num=2
expect "Ctrl with the keypad's + makes it $(device "$width") x $(device "$height")" \
    placed "$(device "$width")" "$(device "$height")"
expect "page 3 in 2 x 2 blocks" shows C0103.gif $(place FrmMain_PSub)
key ctrl+equal
scale_num=3
expect "Ctrl+= makes it $(device "$width") x $(device "$height")" \
    placed "$(device "$width")" "$(device "$height")"
key ctrl+KP_Subtract
scale_num=2
expect "Ctrl with the keypad's - steps back to $(device "$width") x $(device "$height")" \
    placed "$(device "$width")" "$(device "$height")"
key ctrl+KP_0
scale_num=1
expect "Ctrl with the keypad's 0 brings back $width x $height" placed "$width" "$height"
expect "page 3 exactly" shows C0103.gif $(place FrmMain_PSub)
[ "$failures" -eq 0 ]
