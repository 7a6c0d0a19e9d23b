#!/bin/sh
# The application icon as app_icon draws it: every size of the icon theme is
# there, exactly that size, 8-bit RGBA with transparent corners and an opaque
# middle; and the SVG, drawn by librsvg at 256 pixels, shows the picture of
# the 256-pixel PNG, so the two cannot drift apart.
#
#   app-icon.sh APP_ICON
#
# Exits 77 (skipped) without ImageMagick's identify and compare or
# rsvg-convert.
set -eu

for tool in identify compare rsvg-convert; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$1" "$scratch"
theme=$scratch/hicolor

failed=0
for n in 16 22 24 32 48 64 128 256; do
    png=$theme/${n}x$n/apps/jp.koma.Koma.png
    if [ ! -f "$png" ]; then
        echo "FAIL: ${n}x$n: no $png"
        failed=1
        continue
    fi
    # Width, height, PNG colour type (6: RGBA) and bit depth, the alpha of
    # the four corners and of the middle (0 transparent, 1 opaque).
    far=$((n - 1))
    middle=$((n / 2))
    got=$(identify -format "%w %h %[png:IHDR.color-type-orig] %[png:IHDR.bit-depth-orig] \
%[fx:p{0,0}.a] %[fx:p{$far,0}.a] %[fx:p{0,$far}.a] %[fx:p{$far,$far}.a] %[fx:p{$middle,$middle}.a]" "$png")
    want="$n $n 6 8 0 0 0 0 1"
    if [ "$got" != "$want" ]; then
        echo "FAIL: ${n}x$n: got \"$got\", want \"$want\" (size, colour type, depth, alpha at the corners and the middle)"
        failed=1
    fi
done

# Qt's and librsvg's antialiasing differ by an RMSE of about 0.0012 on the
# same shapes; the smallest real drift, one eye missing, measures 0.018, a
# shape moved by 2 units 0.056.
svg=$theme/scalable/apps/jp.koma.Koma.svg
png=$theme/256x256/apps/jp.koma.Koma.png
rsvg-convert -w 256 -h 256 -o "$scratch/svg.png" "$svg"
rmse=$(compare -metric RMSE "$scratch/svg.png" "$png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p') || true
if [ -z "$rmse" ] || ! awk -v e="$rmse" 'BEGIN { exit !(e < 0.005) }'; then
    echo "FAIL: the SVG drawn at 256 pixels differs from the 256-pixel PNG: RMSE \"$rmse\" (at most 0.005)"
    failed=1
fi
exit $failed
