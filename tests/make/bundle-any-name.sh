#!/usr/bin/env bash
# koma-make --bundle with an OUT whose name holds quotes, a command
# substitution and a semicolon: the portable folder is made under that very
# name, and nothing in the name runs.
#
#   tests/make/bundle-any-name.sh KOMA_MAKE SAMPLE_SOURCE
# Skipped (exit 77) where bundle.sh's tools are missing.
set -euo pipefail
koma_make="$(realpath "$1")"
source="$(realpath "$2")"
for tool in patchelf readelf strip ldd; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
log="$(mktemp)"
trap 'rm -rf "$work" "$log"' EXIT
cd "$work"
name="x'; touch quoted; echo '\$(touch substituted)\`touch backquoted\`"
status=0
"$koma_make" --bundle "$source" "$work/$name" >/dev/null 2>"$log" || status=$?
failed=0
check() {
    local what="$1"
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}
check "koma-make exits 0 (it exited $status)" test "$status" -eq 0
check "the portable folder holds koma, its libraries and the catalogue" \
    test -x "$work/$name/koma" -a -f "$work/$name/lib/libQt6Core.so.6" -a -f "$work/$name/Koma.ini"
check "nothing but the folder is beside it (found: $(ls -A "$work" | tr '\n' '|'))" \
    test "$(ls -A "$work")" = "$name"
[ "$failed" -eq 0 ] || { cat "$log"; exit 1; }
