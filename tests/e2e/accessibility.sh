#!/usr/bin/env bash
# End to end through the accessibility bus, as a screen reader sees the
# viewer: runs accessibility.py under a private Xvfb, inside a private D-Bus
# session whose accessibility bus is up and enabled; it starts PROGRAM, finds
# it on the bus by its process id, prints everything it exposes and checks
# what it should expose.
#
#   accessibility.sh KOMA     the viewer (its Data beside it)
#
# Skipped (exit 77) where Xvfb, xdotool, dbus-run-session, the accessibility
# bus (at-spi2-core) or pyatspi are absent.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# pyatspi is a Debian package: it lives beside Debian's python3, which another
# python3 earlier in PATH (pyenv, a virtualenv) does not see.
python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
        python="$candidate"
        break
    fi
done

# Second half, inside the private D-Bus session.
if [ "${1:-}" = --in-session ]; then
    shift
    source "$here/accessibility-bus.sh"
    koma_enable_accessibility_bus
    # It starts the program itself, once it listens to the bus.
    exec "$python" "$here/accessibility.py" "$@"
fi

program="$(realpath "$1")"
shift
options=("$@")
for tool in Xvfb xdotool dbus-run-session dbus-send; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: at-spi2-core is not installed"; exit 77; }
[ -n "$python" ] || { echo "skipped: python3-pyatspi is not installed"; exit 77; }

# Only the private session's accessibility bus, whatever the caller's is.
unset AT_SPI_BUS_ADDRESS
source "$here/../../scripts/xvfb.sh"
koma_xvfb=""
cleanup() {
    [ -n "$koma_xvfb" ] && kill "$koma_xvfb" 2>/dev/null || true
}
trap cleanup EXIT
koma_start_xvfb 800x600x24
# The accessibility bus's launcher and registry are started by the session's
# bus on the first call and end with it.
dbus-run-session -- "$0" --in-session "${options[@]}" "$program"
