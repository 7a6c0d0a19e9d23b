#!/usr/bin/env bash
# Runs COMMAND where the system's copies of the libraries a portable folder
# carries cannot be loaded, so that the folder is shown to need none of them:
#
#   tests/package/without-system-copies.sh FOLDER KEEP COMMAND [ARGS...]
#
# In a private mount namespace of its own (unshare -m, which needs root or a
# user namespace) it puts /dev/null over every file the loader's cache lists
# under the name of a library in FOLDER/lib (the loader then finds it too
# short to load) and an empty tmpfs over the system's Qt plugin folder, then
# executes COMMAND in place of itself. The rest of the machine sees nothing
# of it. The libraries named in the file KEEP, one a line, stay: those that
# the machine's base libraries load themselves, which the loader takes from
# the system when a base library asks first (libXdmcp asks for libbsd before
# the folder's libICE does), as it does on a reader's machine.
set -euo pipefail
folder="$(realpath "$1")"
keep="$(realpath "$2")"
shift 2

# Started again inside the namespace, told the machine's one to check against.
if [ -z "${KOMA_OUTER_MOUNTS:-}" ]; then
    KOMA_OUTER_MOUNTS="$(readlink /proc/self/ns/mnt)" \
        exec unshare -m --propagation private -- "$0" "$folder" "$keep" "$@"
fi
if [ "$(readlink /proc/self/ns/mnt)" = "$KOMA_OUTER_MOUNTS" ]; then
    echo "without-system-copies.sh: not in a private mount namespace" >&2
    exit 1
fi
unset KOMA_OUTER_MOUNTS

qt_core="$(ldconfig -p | awk '$1 == "libQt6Core.so.6" { print $NF; exit }')"
[ -n "$qt_core" ] || { echo "without-system-copies.sh: no system Qt to hide" >&2; exit 1; }

declare -A kept=()
while read -r name; do
    [ -z "$name" ] || kept[$name]=1
done <"$keep"

for library in "$folder"/lib/*.so*; do
    name="$(basename "$library")"
    if [ -n "${kept[$name]:-}" ]; then
        continue
    fi
    while read -r path; do
        mount --bind /dev/null "$(realpath "$path")"
    done < <(ldconfig -p | awk -v name="$name" '$1 == name { print $NF }')
done
mount -t tmpfs -o ro,size=4k none "$(dirname "$(realpath "$qt_core")")/qt6"
# Nothing from the environment may point the loader or Qt elsewhere.
exec env -u LD_LIBRARY_PATH -u LD_PRELOAD -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH "$@"
