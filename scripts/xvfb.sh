# Sourced by the scripts that run the viewer without a display.
#
#   koma_start_xvfb WIDTHxHEIGHTxDEPTH
#
# starts a private Xvfb with one screen of that size, waits until it is ready
# (Xvfb picks a free display itself and writes its number then), exports
# DISPLAY and leaves its process id in koma_xvfb for the caller to end. Fails
# with a message when it is not ready within 30 seconds.
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

koma_start_xvfb() {
    local ready
    ready="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
    koma_xvfb=$!
    if ! wait_until 30 "Xvfb's start" test -s "$ready"; then
        rm -f "$ready"
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$ready")"
    rm -f "$ready"
}

#   koma_start_openbox HOME
#
# starts openbox on that display with no configuration of the user's, its
# files under HOME, and waits until it manages the screen; leaves its process
# id in koma_manager for the caller to end.
koma_start_openbox() {
    HOME="$1" openbox --config-file /dev/null >/dev/null 2>&1 &
    koma_manager=$!
    wait_until 30 "openbox" koma_manager_ready
}

koma_manager_ready() {
    local root
    root="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" && [[ "$root" == *"window id"* ]]
}
