# shellcheck shell=bash
# Sourced by the end-to-end tests of the viewer at a scale (scaled-window.sh
# on Linux, the Windows build's under Wine), after scripts/checks.sh, with
# `work` (a scratch folder) and `data` (the catalogue's Data folder) set.
#
# The viewer's window shows scale_num / scale_den device pixels for each of
# its pixels, its client area's top-left corner at device pixel (left, top).
# Places and sizes are given in the window's own pixels, as at a scale of 1.
scale_num=1
scale_den=1
left=0
top=0

# A length or place in device pixels, rounded to the nearest.
device() { echo $((($1 * scale_num * 2 + scale_den) / (2 * scale_den))); }

# A click at x, y, and one at the centre of a control.
click() { xdotool mousemove $((left + $(device "$1"))) $((top + $(device "$2"))) click 1; }
click_on() { # control
    local x y
    read -r x y <<<"$(centre "$1")"
    click "$x" "$y"
}

# The screen at x, y, width x height, as a PNG file.
capture() { # x, y, width, height, file
    import -window root \
        -crop "$(device "$3")x$(device "$4")+$((left + $(device "$1")))+$((top + $(device "$2")))" \
        +repage "$5"
}

# The part of the screen at x, y, width x height shows the GIF's top-left
# width x height. At a whole scale each GIF pixel is an exact block; at a
# fractional one the GIF is enlarged to the next whole multiple by nearest
# neighbour, then reduced to the device size with a triangle filter, and the
# screen may differ from that by a normalised root mean square of 0.025 (the
# two filters differ a little: the pictures of the sample catalogue come out
# at 0.006 to 0.020, while an enlargement by nearest neighbour alone, one or
# two device pixels to a GIF pixel, comes out at 0.029 to 0.058).
shows() { # gif, x, y, width, height
    local whole=$(((scale_num + scale_den - 1) / scale_den))
    convert "$data/$1[0]" -crop "$4x$5+0+0" +repage -filter point -resize "$((whole * 100))%" \
        -filter triangle -resize "$(device "$4")x$(device "$5")!" "$work/expected.png"
    capture "$2" "$3" "$4" "$5" "$work/actual.png"
    if [ $((scale_num % scale_den)) -eq 0 ]; then
        [ "$(compare -metric AE "$work/expected.png" "$work/actual.png" null: 2>&1)" = 0 ]
    else
        # "absolute (normalised)"
        local error
        error="$(compare -metric RMSE "$work/expected.png" "$work/actual.png" null: 2>&1)"
        error="${error#*[(]}"
        awk -v e="${error%[)]}" 'BEGIN { exit !(e <= 0.025) }'
    fi
}

# Some window on the screen is width x height device pixels. (The tree is
# read whole first: grep -q stopping early would fail the pipe.)
window_is() {
    local tree
    tree="$(xwininfo -root -tree)" && grep -q " $1x$2+" <<<"$tree"
}

# The text at x, y, width x height is not made of enlarged pixels: text drawn
# at the window's own resolution and enlarged by point sampling would come
# back unchanged from reducing and enlarging again by point sampling.
text_at_device_resolution() { # x, y, width, height
    capture "$@" "$work/text.png"
    local whole=$(((scale_num + scale_den - 1) / scale_den))
    convert "$work/text.png" -filter point -resize "$((100 / whole))%" \
        -resize "$(device "$3")x$(device "$4")!" "$work/blocks.png"
    [ "$(compare -metric AE "$work/text.png" "$work/blocks.png" null: 2>&1)" != 0 ]
}

# From comic 1 at page 1, a click at the centre of each of the four arrows
# in turn lands on it: page 2, page 1, comic 2, comic 1.
click_through_the_arrows() {
    click_on FrmMain_BRight
    expect "a click at the next-page arrow's centre shows page 2" shows C0102.gif $(place FrmMain_PSub)
    click_on FrmMain_BLeft
    expect "a click at the previous-page arrow's centre shows page 1" shows C0101.gif $(place FrmMain_PSub)
    click_on FrmMain_BRightSkip
    expect "a click at the next-comic arrow's centre shows comic 2" shows C0201.gif $(place FrmMain_PSub)
    click_on FrmMain_BLeftSkip
    expect "a click at the previous-comic arrow's centre shows comic 1" shows C0101.gif $(place FrmMain_PSub)
}
