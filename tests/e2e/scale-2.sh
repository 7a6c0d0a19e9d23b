#!/usr/bin/env bash
# End to end at a device pixel ratio of 2 (QT_SCALE_FACTOR=2) under Xvfb: the
# window is 1200 x 840 device pixels, every picture is its GIF enlarged into
# exact 2 x 2 blocks, the text is drawn at device resolution (not in blocks),
# and clicks land on the same controls as at a ratio of 1. Skipped (exit 77)
# where Xvfb, xdotool, xwininfo or ImageMagick are absent.
set -euo pipefail
koma="$(realpath "$1")"
data="$(dirname "$koma")/Data"
for tool in Xvfb xdotool xwininfo import convert compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

source "$(dirname "$0")/../../scripts/xvfb.sh"
work="$(mktemp -d)"
koma_xvfb=""
viewer=""
cleanup() {
    [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
    [ -n "$koma_xvfb" ] && kill "$koma_xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
koma_start_xvfb 1600x1000x24

QT_SCALE_FACTOR=2 "$koma" >/dev/null 2>&1 &
viewer=$!

# The window, 1200 x 840 device pixels, is centred on the 1600 x 1000 screen.
left=200
top=80
# Places are given in the window's own coordinates, as at a ratio of 1.
click() { xdotool mousemove $((left + 2 * $1)) $((top + 2 * $2)) click 1; }
capture() { # x, y, width, height, file
    import -window root -crop "$((2 * $3))x$((2 * $4))+$((left + 2 * $1))+$((top + 2 * $2))" \
        +repage "$5"
}
# The part of the screen at x, y, width x height equals the GIF's top-left
# width x height, each of its pixels a 2 x 2 block.
shows() { # gif, x, y, width, height
    convert "$data/$1[0]" -crop "$4x$5+0+0" +repage -filter point -resize 200% "$work/expected.png"
    capture "$2" "$3" "$4" "$5" "$work/actual.png"
    [ "$(compare -metric AE "$work/expected.png" "$work/actual.png" null: 2>&1)" = 0 ]
}
failures=0
expect() { # description, condition...
    local description="$1"
    shift
    local deadline=$((SECONDS + 15))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "FAILED: $description"
            failures=$((failures + 1))
            return 0
        fi
        sleep 0.1
    done
    echo "ok: $description"
}
window_is_1200_by_840() { xwininfo -root -children | grep -q ' 1200x840+'; }
# Text drawn in 2 x 2 blocks would come back unchanged from halving and
# doubling by point sampling; text at device resolution does not.
text_at_device_resolution() { # x, y, width, height
    capture "$@" "$work/text.png"
    convert "$work/text.png" -filter point -resize 50% -resize 200% "$work/blocks.png"
    [ "$(compare -metric AE "$work/text.png" "$work/blocks.png" null: 2>&1)" != 0 ]
}

expect "the opening covers the window, in 2 x 2 blocks" shows Shl00.gif 0 0 600 420
# A click on the opening ends it; at this place it does nothing on the
# selection screen, should the opening have ended by itself first.
click 10 10
expect "the window is 1200 x 840 device pixels" window_is_1200_by_840
expect "the selection screen's top, in 2 x 2 blocks" shows Shl02.gif 0 0 600 52
expect "the first thumbnail, in 2 x 2 blocks" shows Ph01.gif 84 52 96 134
click $((84 + 48)) $((52 + 67))
expect "a click on the thumbnail opens page 1" shows C0101.gif 304 0 296 420
expect "the viewer's background, in 2 x 2 blocks" shows Shl01.gif 0 0 26 21
expect "the story is drawn at device resolution" text_at_device_resolution 27 229 255 112
click $((201 + 17)) $((386 + 12))
expect "a click at the next-page arrow's centre shows page 2" shows C0102.gif 304 0 296 420
click $((159 + 17)) $((386 + 12))
expect "a click at the previous-page arrow's centre shows page 1" shows C0101.gif 304 0 296 420
click $((244 + 17)) $((386 + 12))
expect "a click at the next-comic arrow's centre shows comic 2" shows C0201.gif 304 0 296 420
click $((117 + 17)) $((386 + 12))
expect "a click at the previous-comic arrow's centre shows comic 1" shows C0101.gif 304 0 296 420
[ "$failures" -eq 0 ]
