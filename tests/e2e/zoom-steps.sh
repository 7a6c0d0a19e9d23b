# shellcheck shell=bash
# Sourced by the end-to-end tests of the reader's zoom and full screen
# (zoom.sh on Linux, windows-zoom.sh under Wine), after scale-checks.sh, with
# the viewer started on a 2000 x 1400 screen and `placed WIDTH HEIGHT`, which
# finds the viewer's window whose client area shows at that size and sets
# `left` and `top` from it. The steps run from the opening to comic 1 at
# page 3, back at a scale of 1; the caller checks `failures`.
key() { xdotool key "$1"; }
read -r _ _ width height <<<"$(place FrmMain)"
read -r _ thumbnail_top _ _ <<<"$(place FrmSelect_ISample1)"
read -r title_left title_top _ _ <<<"$(place FrmMain_PTitle)"

expect "the opening shows at $width x $height" placed "$width" "$height"
expect "the opening" shows Shl00.gif $(place FrmMain_POpen)
click 10 10
expect "the selection screen" shows Shl02.gif 0 0 "$width" "$thumbnail_top"
click_on FrmSelect_ISample1
expect "comic 1 at page 1" shows C0101.gif $(place FrmMain_PSub)

key ctrl+plus
scale_num=2
expect "Ctrl++ makes the window $(device "$width") x $(device "$height")" placed "$(device "$width")" "$(device "$height")"
expect "the page in 2 x 2 blocks" shows C0101.gif $(place FrmMain_PSub)
expect "the viewer's background in 2 x 2 blocks" shows Shl01.gif 0 0 "$title_left" "$title_top"
expect "the story at device resolution" text_at_device_resolution $(place FrmMain_LStory)
click_on FrmMain_BRight
expect "a click at the next-page arrow's centre shows page 2" shows C0102.gif $(place FrmMain_PSub)

key ctrl+plus
scale_num=3
expect "Ctrl++ again makes it $(device "$width") x $(device "$height")" placed "$(device "$width")" "$(device "$height")"
key ctrl+minus
scale_num=2
expect "Ctrl+- steps back to $(device "$width") x $(device "$height")" placed "$(device "$width")" "$(device "$height")"
expect "page 2 in 2 x 2 blocks" shows C0102.gif $(place FrmMain_PSub)

key ctrl+0
scale_num=1
expect "Ctrl+0 brings back $width x $height" placed "$width" "$height"
expect "page 2 exactly as at the start" shows C0102.gif $(place FrmMain_PSub)

key F11
scale_num=3
# What is not black on the screen: the window at 3 x, centred to within a
# pixel of the window's own (three device pixels).
window_centred_on_black() {
    import -window root "$work/screen.png"
    centred_on_black "$work/screen.png" "$(device "$width")" "$(device "$height")"
}
expect "F11 fills the screen" placed 2000 1400
expect "the window at 3 x, centred on black" window_centred_on_black
expect "the page in 3 x 3 blocks" shows C0102.gif $(place FrmMain_PSub)
expect "the background in 3 x 3 blocks" shows Shl01.gif 0 0 "$title_left" "$title_top"
click_on FrmMain_BRight
expect "a click at the next-page arrow's centre shows page 3" shows C0103.gif $(place FrmMain_PSub)

key F11
scale_num=1
expect "F11 again: a $width x $height window" placed "$width" "$height"
expect "page 3 exactly" shows C0103.gif $(place FrmMain_PSub)
