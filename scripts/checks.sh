# shellcheck shell=bash
# Sourced by the scripts that run the viewer and judge what it shows (the
# end-to-end and package tests, scripts/screenshots.sh): one way to wait, to
# count checks, to compare with the golden screenshots, to find the viewer's
# controls and to read a pixel.
#
#   wait_until SECONDS DESCRIPTION COMMAND [ARG...]
#       runs COMMAND every 0.1 s until it succeeds, and returns 0 then; once
#       SECONDS have passed without, says "DESCRIPTION: not within SECONDS
#       seconds" on the standard error and returns 1. Every wait has one.
#   expect DESCRIPTION COMMAND [ARG...]
#       a check: COMMAND, its output dropped, waited for as by
#       wait_until for expect_seconds (0 unless the script sets it: one try);
#       prints "ok: DESCRIPTION" or "FAILED: DESCRIPTION", counts the failures
#       in `failures` and returns 0, so that the script goes on to the next.
#   same_as_golden GOLDEN SHOT
#       the two PNG files are alike pixel for pixel.
#   load_places
#       brings in the places of the viewer's controls that the build wrote
#       (the file KOMA_PLACES; build/places.sh of the repository when unset),
#       or fails with a message.
#   place NAME
#       "left top width height" of a control in its window's client area, NAME
#       as the window and the control name it ("FrmMain_BRight").
#   centre NAME
#       "x y" of the control's centre, as the benchmark and the tests click it.
#   pixel PNG X Y
#       "red,green,blue" of one pixel of an image, 0 to 255 each.
#   window_placed WIDTH HEIGHT SEARCH...
#       a window that xdotool's search SEARCH finds shows a client area of
#       WIDTH x HEIGHT: sets `left` and `top` to its corner on the screen.
#   centred_on_black PNG WIDTH HEIGHT
#       what is not black in the screenshot PNG is WIDTH x HEIGHT, centred
#       to within three pixels: sets `left` and `top` to its corner.
failures=${failures:-0}
expect_seconds=${expect_seconds:-0}

wait_until() { # seconds, description, command...
    local seconds="$1" description="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$description: not within $seconds seconds" >&2
            return 1
        fi
        sleep 0.1
    done
}

expect() { # description, command...
    local description="$1"
    shift
    if wait_until "$expect_seconds" "$description" "$@" >/dev/null 2>&1; then
        echo "ok: $description"
    else
        echo "FAILED: $description"
        failures=$((failures + 1))
    fi
}

same_as_golden() { # golden, shot
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

load_places() {
    local file="${KOMA_PLACES:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/places.sh}"
    if [ ! -f "$file" ]; then
        echo "no places of the viewer's controls in $file (build the demo target)" >&2
        return 1
    fi
    # shellcheck source=/dev/null
    source "$file"
}

place() { # name
    local variable="place_$1"
    if [ -z "${!variable:-}" ]; then
        echo "no control $1 among the viewer's places" >&2
        return 1
    fi
    echo "${!variable}"
}

centre() { # name
    local left top width height
    read -r left top width height <<<"$(place "$1")"
    echo "$((left + width / 2)) $((top + height / 2))"
}

pixel() { # png, x, y
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

window_placed() { # width, height, search...
    local width="$1" height="$2" window geometry
    shift 2
    for window in $(xdotool search --onlyvisible "$@" 2>/dev/null); do
        geometry="$(xwininfo -id "$window")"
        if grep -q "Width: $width$" <<<"$geometry" && grep -q "Height: $height$" <<<"$geometry"; then
            left="$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")"
            top="$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")"
            return 0
        fi
    done
    return 1
}

centred_on_black() { # png, width, height
    local size shown
    size="$(identify -format '%w %h' "$1")"
    shown="$(convert "$1" -format '%@' info:)"
    [[ "$shown" =~ ^$2x$3\+([0-9]+)\+([0-9]+)$ ]] || return 1
    left="${BASH_REMATCH[1]}"
    top="${BASH_REMATCH[2]}"
    local off_x=$((left - (${size% *} - $2) / 2)) off_y=$((top - (${size#* } - $3) / 2))
    [ "$off_x" -ge -3 ] && [ "$off_x" -le 3 ] && [ "$off_y" -ge -3 ] && [ "$off_y" -le 3 ]
}
