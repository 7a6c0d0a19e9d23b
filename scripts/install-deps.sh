#!/usr/bin/env bash
# Installs the Debian packages that building and testing Koma need, and only
# those that are missing. Sourced by ./test and ./run.
set -euo pipefail

koma_packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-private-dev fonts-ipafont-gothic libgif-dev
    xvfb x11-utils xdotool imagemagick openbox
    dbus at-spi2-core python3-pyatspi
    orca speech-dispatcher speech-dispatcher-espeak-ng python3-speechd dbus-x11
    dpkg-dev desktop-file-utils appstream groff-base librsvg2-bin patchelf qt6-wayland
    libx11-dev libxext-dev libxdamage-dev libxfixes-dev libxtst-dev
    sway grim wtype jq libwayland-dev libwayland-bin
    libimagequant-dev libpng-dev libwebp-dev qt6-image-formats-plugins libfreetype-dev
)

koma_install_missing() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
