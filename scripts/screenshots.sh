#!/usr/bin/env bash
# Runs the viewer under Xvfb and takes a screenshot at each step of a visit:
# the opening, the selection screen, comic 1 at page 1 and page 2, and the
# open buy panel.
#
#   scripts/screenshots.sh KOMA_EXECUTABLE DIR
set -euo pipefail
koma="$(realpath "$1")"
out="$2"
mkdir -p "$out"
out="$(realpath "$out")"

# Xvfb picks a free display itself and writes its number once it is ready.
ready="$(mktemp)"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb=$!
viewer=""
cleanup() {
    [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -f "$ready"
}
trap cleanup EXIT
for _ in $(seq 300); do
    [ -s "$ready" ] && break
    sleep 0.1
done
[ -s "$ready" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$ready")"

"$koma" >/dev/null 2>&1 &
viewer=$!

# Both windows are 600 x 420 and centred on the 800 x 600 screen, without a
# window manager's frame: the client area starts at (100, 90).
left=100
top=90
shot() { sleep "$1"; import -window root "$out/$2"; echo "$out/$2"; }
click() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; }

# The opening shows from the moment the window is mapped, for two seconds.
for _ in $(seq 200); do
    xdotool search --onlyvisible --name . >/dev/null 2>&1 && break
    sleep 0.1
done
shot 0.5 1-opening.png
shot 2.5 2-selection.png
click $((84 + 48)) $((52 + 67))        # the first thumbnail
shot 1.0 3-comic-page1.png
click $((201 + 17)) $((386 + 12))      # the next-page arrow
shot 1.0 4-comic-page2.png
click $((140 + 69)) $((198 + 10))      # the buy button
shot 1.0 5-buy-panel.png
