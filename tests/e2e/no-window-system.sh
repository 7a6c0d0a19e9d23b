#!/usr/bin/env bash
# The real executable where no window system can be reached: it says why on
# the standard error and ends with status 1, never with an abort.
set -uo pipefail
koma="$1"
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$koma" 2>"$errors"
status=$?
if [ "$status" -ne 1 ]; then
    echo "expected status 1, got $status"
    cat "$errors"
    exit 1
fi
if ! grep -q '^koma: ' "$errors"; then
    echo "expected the reason on the standard error, got:"
    cat "$errors"
    exit 1
fi
