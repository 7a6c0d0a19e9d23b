#!/usr/bin/env bash
# The portable folder a publisher ships (scripts/bundle.sh), made from the
# sample catalogue in KOMA_DEMO_DIR, with the checker KOMA_CHECK beside koma:
#
#   tests/package/bundle.sh KOMA_DEMO_DIR KOMA_CHECK
#
# 1. Everything koma, koma-check, their libraries and the plugins load is found, in the
#    folder or in the base system (scripts/base-system.txt); a library outside
#    both is allowed only where a base library loads it itself.
# 2. Where the system's copies of the folder's libraries and its Qt plugins
#    are hidden (tests/package/without-system-copies.sh), the system's Qt no
#    longer loads and the koma of KOMA_DEMO_DIR does not start, but the
#    folder's koma does, and so does its koma-check, which finds the folder's
#    catalogue clean; under a private Xvfb the folder's koma goes through the visit of
#    scripts/screenshots.sh, and every screenshot equals its golden copy in
#    tests/e2e/golden pixel for pixel.
# Skipped (exit 77) where the tools are missing, where no private mount
# namespace can be made (unshare needs root), or for a koma built with
# sanitizers, whose run-time libraries are no part of the base system.
set -euo pipefail
demo="$(realpath "$1")"
koma_check="$(realpath "$2")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
hide="$root/tests/package/without-system-copies.sh"

for tool in patchelf unshare Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if ldd "$demo/koma" | grep -Eq 'lib(a|ub|t)san\.'; then
    echo "skipped: this koma is built with sanitizers; their run-time libraries are not base system"
    exit 77
fi
unshare -m true 2>/dev/null || { echo "skipped: no private mount namespace here (unshare -m)"; exit 77; }

source "$root/scripts/checks.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/Koma"

"$root/scripts/bundle.sh" --check "$koma_check" "$demo" "$folder"
# Made again over a folder whose catalogue the publisher has changed: the
# viewer and its libraries are new, the catalogue stays.
echo "the publisher's own" >"$folder/Data/Publisher.txt"
rm "$folder/lib/libQt6Core.so.6"
"$root/scripts/bundle.sh" --check "$koma_check" "$demo" "$folder" 2>/dev/null
expect "a folder made again keeps its catalogue and renews its libraries" \
    test -f "$folder/Data/Publisher.txt" -a -f "$folder/lib/libQt6Core.so.6"
rm "$folder/Data/Publisher.txt"

# shellcheck source=scripts/base-system.sh
source "$root/scripts/base-system.sh"

# 1. What the loader resolves for each file of the folder.
mapfile -t objects < <(find "$folder" -type f \( -name koma -o -name koma-check -o -name '*.so*' \) | sort)
expect "the folder holds koma, koma-check, their libraries, the X11 and offscreen platform plugins and the note on fonts" \
    test -x "$folder/koma" -a -x "$folder/koma-check" -a -f "$folder/lib/libQt6Core.so.6" \
    -a -f "$folder/lib/plugins/platforms/libqxcb.so" \
    -a -f "$folder/lib/plugins/platforms/libqoffscreen.so" -a -f "$folder/README-fonts.txt"
# What the base libraries in use load themselves.
ldd "${objects[@]}" >"$work/ldd"
while read -r name path; do
    if koma_is_base "$name"; then echo "$path"; fi
done < <(awk -v folder="$folder/" '$2 == "=>" && index($3, folder) != 1 { print $1, $3 }' "$work/ldd" | sort -u) |
    xargs ldd | awk '$2 == "=>" { print $1 }' | sort -u >"$work/base-own"
wrong=()
for object in "${objects[@]}"; do
    mapfile -t direct < <(readelf -d "$object" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
    while read -r name arrow path _; do
        [ "$arrow" = "=>" ] || continue
        where="${object#"$folder"/}: $name"
        if [ "$path" = "not" ]; then
            wrong+=("$where is not found")
        elif [[ $path == "$folder"/* ]] || koma_is_base "$name"; then
            continue
        elif printf '%s\n' "${direct[@]}" | grep -qxF "$name"; then
            wrong+=("$where resolves to $path, outside the folder and the base system")
        elif ! grep -qxF "$name" "$work/base-own"; then
            wrong+=("$where resolves to $path, and no base library loads it")
        fi
    done < <(ldd "$object")
done
[ ${#wrong[@]} -eq 0 ] || printf '  %s\n' "${wrong[@]}"
expect "every library of ${#objects[@]} files resolves in the folder or the base system" \
    test "${#wrong[@]}" -eq 0

# 2. With the system's copies hidden.
interpreter="$(readelf -l "$demo/koma" | sed -n 's/.*interpreter: \(.*\)\]$/\1/p')"
qt_core="$(ldconfig -p | awk '$1 == "libQt6Core.so.6" { print $NF; exit }')"
hidden() { "$hide" "$folder" "$work/base-own" "$@"; }
fails() { ! "$@"; }
expect "the system's Qt loads on the machine" "$interpreter" --list "$qt_core"
expect "the system's Qt does not load where it is hidden" fails hidden "$interpreter" --list "$qt_core"
expect "the koma of the build starts on the machine" test -n "$("$demo/koma" --version)"
expect "the koma of the build does not start where the system's copies are hidden" \
    fails hidden "$demo/koma" --version
expect "the folder's koma starts there" \
    test "$(hidden "$folder/koma" --version 2>/dev/null)" = "$("$demo/koma" --version)"
expect "the koma-check of the build does not start where the system's copies are hidden" \
    fails hidden "$koma_check" --version
# On the offscreen platform plugin of the folder: the sample is clean.
expect "the folder's koma-check finds the folder's catalogue clean there" \
    test "$(hidden "$folder/koma-check" "$folder" 2>/dev/null)" = "エラー 0 件、警告 0 件、注記 0 件"

# The Wayland plugins load from the folder there too: with no compositor to
# reach, each gets as far as its connection.
tried_to_connect() { grep -qF "\"$1\" loaded library" "$2" && grep -q 'wl_display' "$2"; }
for platform in wayland:generic wayland-egl:egl; do
    plugin="$folder/lib/plugins/platforms/libqwayland-${platform#*:}.so"
    platform="${platform%:*}"
    if [ ! -f "$plugin" ]; then
        echo "note: no $platform plugin in the folder (Debian: qt6-wayland), not tried"
        continue
    fi
    mkdir -p "$work/runtime"
    env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=koma-test-none \
        QT_QPA_PLATFORM="$platform" QT_LOGGING_RULES=qt.core.library=true \
        "$hide" "$folder" "$work/base-own" "$folder/koma" >"$work/$platform.log" 2>&1 || true
    expect "the $platform plugin loads from the folder and tries to connect" \
        tried_to_connect "$plugin" "$work/$platform.log"
done

printf '#!/bin/sh\nexec "%s" "%s" "%s" "%s" "$@"\n' "$hide" "$folder" "$work/base-own" "$folder/koma" >"$work/koma"
chmod +x "$work/koma"
if "$root/scripts/screenshots.sh" "$work/koma" "$work/shots" >/dev/null; then
    for golden in "$root"/tests/e2e/golden/*.png; do
        name="$(basename "$golden")"
        expect "$name of the folder's koma is pixel for pixel its golden copy" \
            same_as_golden "$golden" "$work/shots/$name"
    done
else
    expect "the folder's koma goes through the visit where the system's copies are hidden" false
fi
[ "$failures" -eq 0 ]
