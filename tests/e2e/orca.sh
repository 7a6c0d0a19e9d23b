#!/usr/bin/env bash
# End to end with a screen reader listening: runs orca.py under a private
# Xvfb and openbox, inside a private D-Bus session whose accessibility bus is
# up and enabled, with Orca itself started there on a private HOME whose
# speech goes to speech-dispatcher's silent module. orca.py drives the viewer
# from the keyboard and checks what Orca says at each step against its table.
#
#   orca.sh KOMA     the viewer (its Data beside it)
#
# Skipped (exit 77) where Xvfb, openbox, xdotool, dbus-run-session, the
# accessibility bus, Orca or speech-dispatcher are absent.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# Second half, inside the private D-Bus session.
if [ "${1:-}" = --in-session ]; then
    shift
    source "$here/accessibility-bus.sh"
    koma_enable_accessibility_bus
    # Debian's python3: Orca's and pyatspi's modules live beside it.
    exec /usr/bin/python3 "$here/orca.py" "$@"
fi

program="$(realpath "$1")"
shift
for tool in Xvfb openbox xdotool xprop dbus-run-session dbus-send orca speech-dispatcher; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: at-spi2-core is not installed"; exit 77; }
/usr/bin/python3 -c 'import pyatspi, speechd' 2>/dev/null ||
    { echo "skipped: python3-pyatspi or python3-speechd is not installed"; exit 77; }

unset AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS XDG_RUNTIME_DIR
source "$here/../../scripts/xvfb.sh"
home="$(mktemp -d)"
koma_xvfb=""
koma_manager=""
cleanup() {
    [ -n "$koma_manager" ] && kill "$koma_manager" 2>/dev/null || true
    [ -n "$koma_xvfb" ] && kill "$koma_xvfb" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
# Speech to the silent module; what Orca says is read from its debug file.
mkdir -p "$home/.config/speech-dispatcher" "$home/runtime"
chmod 700 "$home/runtime"
cat >"$home/.config/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/.config"
export XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
koma_start_xvfb 1024x768x24
# Without a window manager the keyboard focus is lost when the viewer
# switches windows.
koma_start_openbox "$home"
dbus-run-session -- "$0" --in-session "$program" "$@"
