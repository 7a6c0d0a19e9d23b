#!/usr/bin/env bash
# The folder a publisher ships, for Windows readers too: scripts/bundle.sh
# with the Windows build puts koma.exe beside koma; koma.exe asks Windows for
# no DLL beyond the system's own, and on the folder's catalogue it goes
# through the Windows end-to-end visit under Wine.
#
#   tests/package/windows-bundle.sh BUILD_DEMO_DIR KOMA_EXE
set -euo pipefail
demo="$(realpath "$1")"
koma_exe="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
command -v x86_64-w64-mingw32-objdump >/dev/null ||
    { echo "skipped: x86_64-w64-mingw32-objdump is not installed"; exit 77; }
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT

"$here/../../scripts/bundle.sh" "$demo" "$dest/folder" "$koma_exe" >/dev/null
[ -x "$dest/folder/koma" ] && [ -f "$dest/folder/koma.exe" ] ||
    { echo "FAILED: the folder lacks koma or koma.exe"; exit 1; }

# Windows' own DLLs, present on every Windows 10 and 11.
system_dlls='^(kernel32|user32|gdi32|msimg32|shell32|msvcrt|advapi32|comctl32|ole32)\.dll$'
imports="$(x86_64-w64-mingw32-objdump -p "$dest/folder/koma.exe" | awk '/DLL Name:/ { print tolower($3) }')"
others="$(grep -Ev "$system_dlls" <<<"$imports" || true)"
if [ -n "$others" ]; then
    echo "FAILED: koma.exe needs DLLs that Windows lacks: $others"
    exit 1
fi
echo "ok: koma.exe needs only Windows' own DLLs: $(tr '\n' ' ' <<<"$imports")"

"$here/../e2e/windows-visit.sh" "$dest/folder/koma.exe"
