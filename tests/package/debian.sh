#!/usr/bin/env bash
# Makes the Debian package from the build, installs it on this machine with
# apt-get, as a reader would, and tries what it installed: koma-check on the
# sample catalogue, the viewer's own folder and koma --version without a
# display. The package is removed again at the end. Needs root.
#
#   debian.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "installing a package needs root"; exit 77; }
command -v dpkg-shlibdeps >/dev/null || { echo "dpkg-shlibdeps (dpkg-dev) is not installed"; exit 77; }
if dpkg-query -W -f='${Status}' koma 2>/dev/null | grep -q 'install ok installed'; then
    echo "a koma package is installed already; this test would replace it"
    exit 77
fi

work="$(mktemp -d)"
cleanup() {
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq koma >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
package=("$work"/koma_*_*.deb)
[ -f "${package[0]}" ] || fail "cpack made no koma_….deb"
echo "package: $(basename "${package[0]}"), $(stat -c %s "${package[0]}") bytes"

depends="$(dpkg-deb -f "${package[0]}" Depends)"
echo "Depends: $depends"
# Worked out from the binaries, with the font and the exact Qt the private interface needs.
for needed in fonts-ipafont-gothic libgif7 libqt6widgets6 'qt6-base-abi (= '; do
    [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed"
done

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${package[0]}" \
    >/dev/null
dpkg-query -W -f='${Status}' koma | grep -q 'install ok installed' || fail "koma is not installed"

# No window system is reachable, yet --version answers.
version="$(env -u DISPLAY -u WAYLAND_DISPLAY koma --version)"
[ "$version" = "koma $(dpkg-query -W -f='${Version}' koma)" ] || fail "koma --version said: $version"

# The sample catalogue, and the folder the installed viewer reads it from.
koma-check /usr/share/koma || fail "koma-check found faults in the sample catalogue"
koma-check /usr/libexec/koma || fail "koma-check found faults in the viewer's folder"
[ "$(readlink -f /usr/bin/koma)" = /usr/libexec/koma/koma ] || fail "bin/koma is not the viewer"

man_pages="$(dpkg -L koma | grep -c '^/usr/share/man/man1/koma.*\.1\.gz$')"
[ "$man_pages" -eq 2 ] || fail "$man_pages manual pages installed, not 2"
echo "the package installs and runs"
