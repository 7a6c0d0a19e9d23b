#!/usr/bin/env bash
# The desktop's own validators on what `cmake --install` lays out: the
# desktop entry, the AppStream metainfo and the tree they lie in together.
#
#   validate.sh BUILD_DIR
set -euo pipefail
build="$1"

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

share="$root/usr/share"
desktop-file-validate "$share/applications/jp.koma.Koma.desktop"
# --strict fails on warnings too; only pedantic hints pass.
appstreamcli validate --no-net --strict "$share/metainfo/jp.koma.Koma.metainfo.xml"
appstreamcli validate-tree --no-net --strict "$root"

fail() { echo "FAIL: $*" >&2; exit 1; }
# The entry starts the installed viewer and names the icon the theme has.
grep -qx 'Exec=koma' "$share/applications/jp.koma.Koma.desktop" || fail "the entry does not start koma"
grep -qx 'Icon=jp.koma.Koma' "$share/applications/jp.koma.Koma.desktop" || fail "the entry's icon"
# On X11 a window is matched to its entry by its class, Qt's program name.
grep -qx 'StartupWMClass=koma' "$share/applications/jp.koma.Koma.desktop" || fail "the entry's window class"
for program in koma koma-check; do
    [ -x "$root/usr/bin/$program" ] || fail "no $program in bin"
done
for size in 16 22 24 32 48 64 128 256; do
    [ -f "$share/icons/hicolor/${size}x${size}/apps/jp.koma.Koma.png" ] || fail "no icon of $size"
done
[ -f "$share/icons/hicolor/scalable/apps/jp.koma.Koma.svg" ] || fail "no scalable icon"
echo "desktop entry, metainfo and icons are valid"
