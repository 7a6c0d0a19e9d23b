#!/usr/bin/env bash
# Makes the Debian package from the build, installs it on this machine with
# apt-get, as a reader would, and tries what it installed: koma-check on the
# sample catalogue and on the viewer's own folder, koma --version without a
# display, and the installed viewer, started as /usr/bin/koma, going through
# the visit of scripts/screenshots.sh pixel for pixel as the golden
# screenshots show it. The package is removed again at the end. Needs root.
#
#   debian.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"
root="$(cd "$(dirname "$0")/../.." && pwd)"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "installing a package needs root"; exit 77; }
for tool in dpkg-shlibdeps Xvfb xdotool import compare flock; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

# One such test at a time on the machine (two checkouts may run theirs), and
# never over a koma that someone installed.
exec 9>/run/lock/koma-debian-package-test
flock --wait 240 9 || fail "another run of this test holds the machine's package"
if dpkg-query -W -f='${Status}' koma 2>/dev/null | grep -q 'install ok installed'; then
    echo "a koma package is installed already; this test would replace it"
    exit 77
fi

apt=(timeout 120 apt-get -o DPkg::Lock::Timeout=60 -y -qq)
work="$(mktemp -d)"
cleanup() {
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge koma >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

timeout 120 cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
package=("$work"/koma_*_*.deb)
[ -f "${package[0]}" ] || fail "cpack made no koma_….deb"
echo "package: $(basename "${package[0]}"), $(stat -c %s "${package[0]}") bytes"

depends="$(dpkg-deb -f "${package[0]}" Depends)"
echo "Depends: $depends"
# Worked out from the binaries, with the font and the exact Qt the private interface needs.
for needed in fonts-ipafont-gothic libgif7 libqt6widgets6 'qt6-base-abi (= '; do
    [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed"
done

DEBIAN_FRONTEND=noninteractive "${apt[@]}" install --no-install-recommends "${package[0]}" \
    >/dev/null
dpkg-query -W -f='${Status}' koma | grep -q 'install ok installed' || fail "koma is not installed"

# No window system is reachable, yet --version answers, with the upstream version.
version="$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/koma --version)"
package_version="$(dpkg-query -W -f='${Version}' koma)"
[ "$version" = "koma ${package_version%-*}" ] || fail "koma --version said: $version"

# The sample catalogue, and the folder the installed viewer reads it from.
/usr/bin/koma-check /usr/share/koma || fail "koma-check found faults in the sample catalogue"
/usr/bin/koma-check /usr/libexec/koma || fail "koma-check found faults in the viewer's folder"

man_pages="$(dpkg -L koma | grep -c '^/usr/share/man/man1/koma.*\.1\.gz$' || true)"
[ "$man_pages" -eq 2 ] || fail "$man_pages manual pages installed, not 2"
[ -f /usr/share/doc/koma/copyright ] || fail "no copyright file"

# The viewer as the desktop entry starts it: by the name in bin.
printf '#!/bin/sh\nexec /usr/bin/koma "$@"\n' >"$work/koma"
chmod +x "$work/koma"
"$root/scripts/screenshots.sh" "$work/koma" "$work/shots" >/dev/null ||
    fail "the installed viewer did not go through the visit"
for golden in "$root"/tests/e2e/golden/*.png; do
    name="$(basename "$golden")"
    difference="$(compare -metric AE "$golden" "$work/shots/$name" null: 2>&1 || true)"
    [ "$difference" = 0 ] || fail "$name of the installed viewer differs from its golden copy: $difference"
done
echo "the package installs and runs"
