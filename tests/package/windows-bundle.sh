#!/usr/bin/env bash
# The folder a publisher ships, for Windows readers and publishers too:
# scripts/bundle.sh with the Windows build puts koma.exe beside koma and
# koma-check.exe beside koma-check; neither asks Windows for a DLL beyond the
# system's own, koma-check.exe finds the folder's catalogue clean under Wine,
# and on it koma.exe goes through the Windows end-to-end visit.
#
#   tests/package/windows-bundle.sh BUILD_DEMO_DIR KOMA_EXE KOMA_CHECK_EXE
set -euo pipefail
demo="$(realpath "$1")"
koma_exe="$(realpath "$2")"
koma_check_exe="$(realpath "$3")"
here="$(cd "$(dirname "$0")" && pwd)"
command -v x86_64-w64-mingw32-objdump >/dev/null ||
    { echo "skipped: x86_64-w64-mingw32-objdump is not installed"; exit 77; }
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT

"$here/../../scripts/bundle.sh" --check "$demo/../check/koma-check" \
    --check-exe "$koma_check_exe" "$demo" "$dest/folder" "$koma_exe" >/dev/null
for program in koma koma.exe koma-check koma-check.exe; do
    [ -f "$dest/folder/$program" ] || { echo "FAILED: the folder lacks $program"; exit 1; }
done

# Windows' own DLLs, present on every Windows 10 and 11.
system_dlls='^(kernel32|user32|gdi32|msimg32|shell32|msvcrt|advapi32|comctl32|ole32)\.dll$'
for program in koma.exe koma-check.exe; do
    imports="$(x86_64-w64-mingw32-objdump -p "$dest/folder/$program" | awk '/DLL Name:/ { print tolower($3) }')"
    others="$(grep -Ev "$system_dlls" <<<"$imports" || true)"
    if [ -n "$others" ]; then
        echo "FAILED: $program needs DLLs that Windows lacks: $others"
        exit 1
    fi
    echo "ok: $program needs only Windows' own DLLs: $(tr '\n' ' ' <<<"$imports")"
done

# The folder's checker on the folder, in a Wine session of its own.
bash -c 'tools=(); source "$1/../e2e/wine-session.sh"
    wine "$2/koma-check.exe" "Z:${2//\//\\}" >"$3" 2>/dev/null' - "$here" "$dest/folder" "$dest/checked"
checked="$(tr -d '\r' <"$dest/checked")"
if [ "$checked" != "エラー 0 件、警告 0 件、注記 0 件" ]; then
    echo "FAILED: the folder's koma-check.exe on the folder's catalogue said: $checked"
    exit 1
fi
echo "ok: the folder's koma-check.exe finds the folder's catalogue clean"

"$here/../e2e/windows-visit.sh" "$dest/folder/koma.exe"
