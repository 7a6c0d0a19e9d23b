#!/usr/bin/env bash
# End to end: the real executable on the sample catalogue under Xvfb, clicked
# with xdotool through a visit (scripts/screenshots.sh), judged by its
# screenshots: each equals its golden copy in golden/, pixel for pixel, so
# that nothing added for keyboards, screen readers or scales changes what a
# mouse user sees at a scale of 1. After a change meant to be seen, write
# them again with scripts/screenshots.sh build/demo/koma tests/e2e/golden.
# Skipped (exit 77) where Xvfb, xdotool or ImageMagick are absent.
set -euo pipefail
koma="$1"
root="$(dirname "$0")/../.."
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
# Each step waits for its screen, up to a deadline.
"$root/scripts/screenshots.sh" "$koma" "$shots" >/dev/null ||
    { echo "FAILED: the visit did not reach every screen"; exit 1; }

# The colour of one pixel of a screenshot, in the window's client coordinates.
pixel() { convert "$shots/$1" -format "%[fx:int(255*p{$((100 + $2)),$((90 + $3))}.r)],%[fx:int(255*p{$((100 + $2)),$((90 + $3))}.g)],%[fx:int(255*p{$((100 + $2)),$((90 + $3))}.b)]" info:; }
red() { pixel "$@" | cut -d, -f1; }
green() { pixel "$@" | cut -d, -f2; }
blue() { pixel "$@" | cut -d, -f3; }
failures=0
expect() { # description, condition
    if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

expect "the opening covers the window (dark night sky, no shelf)" "[ $(blue 1-opening.png 20 20) -gt $(red 1-opening.png 20 20) ]"
expect "the selection screen shows the wooden shelf" "[ $(red 2-selection.png 300 195) -gt $(blue 2-selection.png 300 195) ]"
expect "a thumbnail stands on the shelf" "[ \"$(pixel 2-selection.png 90 60)\" != \"$(pixel 2-selection.png 60 60)\" ]"
expect "the comic's page is shown on the right, with its black panel frame" "[ $(red 3-comic-page1.png 312 50) -lt 60 ] && [ $(red 3-comic-page1.png 304 0) -gt 200 ]"
expect "page 2 differs from page 1" "[ \"$(pixel 3-comic-page1.png 450 250)\" != \"$(pixel 4-comic-page2.png 450 250)\" ] || [ \"$(pixel 3-comic-page1.png 380 100)\" != \"$(pixel 4-comic-page2.png 380 100)\" ]"
expect "the buy panel covers the page with its white text box" "[ \"$(pixel 5-buy-panel.png 450 380)\" = \"255,255,255\" ]"
for golden in "$(dirname "$0")"/golden/*.png; do
    name="$(basename "$golden")"
    expect "$name is pixel for pixel its golden copy" \
        "[ \"\$(compare -metric AE \"$golden\" \"$shots/$name\" null: 2>&1)\" = 0 ]"
done
expect "the buy button shows its open (green) look" "[ $(green 5-buy-panel.png 150 208) -gt $(blue 5-buy-panel.png 150 208) ] && [ $(blue 3-comic-page1.png 150 208) -gt $(green 3-comic-page1.png 150 208) ]"
[ "$failures" -eq 0 ]
