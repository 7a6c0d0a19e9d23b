#!/usr/bin/env bash
# End to end: the real executable on the sample catalogue under Xvfb, clicked
# with xdotool through a visit (scripts/screenshots.sh, which only waits for
# each screen to settle), judged by its screenshots: what each screen should
# show, and each equal to its golden copy in golden/, pixel for pixel, so that
# nothing added for keyboards, screen readers or scales changes what a mouse
# user sees at a scale of 1. After a change meant to be seen, write them again
# with scripts/screenshots.sh build/demo/koma tests/e2e/golden.
# Skipped (exit 77) where Xvfb, xdotool or ImageMagick are absent.
set -euo pipefail
koma="$1"
root="$(dirname "$0")/../.."
for tool in Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$root/scripts/checks.sh"
load_places
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
"$root/scripts/screenshots.sh" "$koma" "$shots" >/dev/null ||
    { echo "FAILED: the visit did not reach every screen"; exit 1; }

# The colour of one pixel of a screenshot as "red green blue", at x, y of the
# control's place, in a window centred on the screenshot.
read -r _ _ width height <<<"$(place FrmMain)"
colour() { # shot, control, x, y
    local screen left top
    screen="$(identify -format '%w %h' "$shots/$1")"
    read -r left top _ _ <<<"$(place "$2")"
    left=$((left + (${screen% *} - width) / 2 + $3))
    top=$((top + (${screen#* } - height) / 2 + $4))
    pixel "$shots/$1" "$left" "$top" | tr , ' '
}
red() { colour "$@" | cut -d' ' -f1; }
green() { colour "$@" | cut -d' ' -f2; }
blue() { colour "$@" | cut -d' ' -f3; }
greater() { [ "$1" -gt "$2" ]; }
differ() { [ "$1" != "$2" ]; }

expect "the opening covers the window (its dark night sky)" \
    greater "$(blue 1-opening.png FrmMain_POpen 20 20)" "$(red 1-opening.png FrmMain_POpen 20 20)"
expect "the selection screen shows the wooden shelf" \
    greater "$(red 2-selection.png FrmSelect_PSelect 300 195)" "$(blue 2-selection.png FrmSelect_PSelect 300 195)"
expect "the first thumbnail stands on the shelf, apart from the shelf beside it" \
    differ "$(colour 2-selection.png FrmSelect_ISample1 6 8)" "$(colour 2-selection.png FrmSelect_ISample1 -24 8)"
expect "the comic's page is shown on the right, white, with its black panel frame" \
    test "$(red 3-comic-page1.png FrmMain_PSub 8 50)" -lt 60 -a "$(red 3-comic-page1.png FrmMain_PSub 0 0)" -gt 200
page_changed() {
    differ "$(colour 3-comic-page1.png FrmMain_PSub 146 250)" "$(colour 4-comic-page2.png FrmMain_PSub 146 250)" ||
        differ "$(colour 3-comic-page1.png FrmMain_PSub 76 100)" "$(colour 4-comic-page2.png FrmMain_PSub 76 100)"
}
expect "page 2 differs from page 1" page_changed
expect "the buy panel covers the page with its white text box" \
    test "$(colour 5-buy-panel.png FrmMain_PBuy 146 380)" = "255 255 255"
expect "the buy button shows its closed (blue) look on the page" \
    greater "$(blue 3-comic-page1.png FrmMain_BBuy 10 10)" "$(green 3-comic-page1.png FrmMain_BBuy 10 10)"
expect "the buy button shows its open (green) look with the panel" \
    greater "$(green 5-buy-panel.png FrmMain_BBuy 10 10)" "$(blue 5-buy-panel.png FrmMain_BBuy 10 10)"
for golden in "$(dirname "$0")"/golden/*.png; do
    name="$(basename "$golden")"
    expect "$name is pixel for pixel its golden copy" same_as_golden "$golden" "$shots/$name"
done
[ "$failures" -eq 0 ]
