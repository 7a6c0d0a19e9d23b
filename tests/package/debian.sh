#!/usr/bin/env bash
# Makes the Debian package from the build, installs it on this machine with
# apt-get, as a reader would, and tries what it installed: koma-check on the
# sample catalogue and on the viewer's own folder, koma --version without a
# display, and the installed viewer, started as /usr/bin/koma, going through
# the visit of scripts/screenshots.sh pixel for pixel as the golden
# screenshots show it. The package is removed again at the end, and a
# package that a killed run left installed is removed at the start. The whole
# run stays within the test's five minutes: the steps share 230 seconds, the
# removal at the end has 60 of its own. Needs root.
#
#   debian.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
deadline=$((SECONDS + 230))
source "$root/scripts/checks.sh"
export KOMA_PLACES="$build/places.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
# A step, cut off at the deadline.
within() {
    local left=$((deadline - SECONDS))
    [ "$left" -gt 0 ] || fail "no time left for: $*"
    timeout "$left" "$@"
}
[ "$(id -u)" -eq 0 ] || { echo "installing a package needs root"; exit 77; }
for tool in dpkg-shlibdeps Xvfb xdotool import compare flock; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

# One such test at a time on the machine (two checkouts may run theirs); a
# run that waits longer than a minute for another does not run.
exec 9>/run/lock/koma-debian-package-test
if ! flock --wait 60 9; then
    echo "another run of this test has held the machine's package for a minute; not run"
    exit 77
fi
apt=(apt-get -o DPkg::Lock::Timeout=30 -y -qq)
purge() { DEBIAN_FRONTEND=noninteractive timeout 60 "${apt[@]}" purge koma >/dev/null 2>&1; }
# The package this test installs, while it is installed (kept where a reboot
# does not clear it): a run that was killed leaves it behind.
ours=/var/tmp/koma-debian-package-test.installed
if [ -e "$ours" ]; then
    echo "removing the koma package that a killed run of this test left installed"
    purge || fail "the koma package that a killed run left cannot be removed"
    rm -f "$ours"
fi
# Never over a koma that someone installed.
if dpkg-query -W -f='${Status}' koma 2>/dev/null | grep -q 'install ok installed'; then
    echo "a koma package is installed already; this test would replace it"
    exit 77
fi

work="$(mktemp -d)"
cleanup() {
    if [ -e "$ours" ] && purge; then rm -f "$ours"; fi
    rm -rf "$work"
}
trap cleanup EXIT

within cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
package=("$work"/koma_*_*.deb)
[ -f "${package[0]}" ] || fail "cpack made no koma_….deb"
echo "package: $(basename "${package[0]}"), $(stat -c %s "${package[0]}") bytes"

depends="$(dpkg-deb -f "${package[0]}" Depends)"
echo "Depends: $depends"
# Worked out from the binaries, with the font and the exact Qt the private interface needs.
for needed in fonts-ipafont-gothic libgif7 libqt6widgets6 'qt6-base-abi (= '; do
    [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed"
done

touch "$ours"
DEBIAN_FRONTEND=noninteractive within "${apt[@]}" install --no-install-recommends "${package[0]}" \
    >/dev/null
dpkg-query -W -f='${Status}' koma | grep -q 'install ok installed' || fail "koma is not installed"

# No window system is reachable, yet --version answers, with the upstream version.
version="$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/koma --version)"
package_version="$(dpkg-query -W -f='${Version}' koma)"
[ "$version" = "koma ${package_version%-*}" ] || fail "koma --version said: $version"

# The sample catalogue, and the folder the installed viewer reads it from.
within /usr/bin/koma-check /usr/share/koma || fail "koma-check found faults in the sample catalogue"
within /usr/bin/koma-check /usr/libexec/koma || fail "koma-check found faults in the viewer's folder"

man_pages="$(dpkg -L koma | grep -c '^/usr/share/man/man1/koma.*\.1\.gz$' || true)"
[ "$man_pages" -eq 2 ] || fail "$man_pages manual pages installed, not 2"
[ -f /usr/share/doc/koma/copyright ] || fail "no copyright file"

# The viewer as the desktop entry starts it: by the name in bin.
printf '#!/bin/sh\nexec /usr/bin/koma "$@"\n' >"$work/koma"
chmod +x "$work/koma"
# Its own deadlines end it within Xvfb's start and five steps' patience; it
# is not cut off from outside, which would leave its Xvfb and viewer running.
[ $((deadline - SECONDS)) -ge 110 ] || fail "no time left for the visit"
"$root/scripts/screenshots.sh" "$work/koma" "$work/shots" >/dev/null ||
    fail "the installed viewer did not go through the visit"
for golden in "$root"/tests/e2e/golden/*.png; do
    name="$(basename "$golden")"
    same_as_golden "$golden" "$work/shots/$name" ||
        fail "$name of the installed viewer differs from its golden copy"
done
echo "the package installs and runs"
