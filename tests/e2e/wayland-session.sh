# shellcheck shell=bash
# Sourced first by the end-to-end tests of the viewer under Wayland, with
# `koma` (the executable, its catalogue beside it), `pointer` (the
# virtual_pointer program) and `tools` (the commands the test needs besides
# the session's) set. It skips the test (exit 77) when a tool is missing,
# starts a private headless sway (wlroots' software renderer, one output of
# `screen`, WIDTHxHEIGHT, 1280x800 unless set) with the virtual pointer, and
# on exit ends what it started and removes its files.
#
# sway refuses to run as root: a test started as root runs the session, the
# viewer and every client of it as the unprivileged user nobody, in a scratch
# folder `work` of that user's (with the private XDG_RUNTIME_DIR), on copies
# of the viewer and its catalogue: where the build lies, that user may not
# reach them. It brings in scripts/checks.sh with the places of the viewer's
# controls; each check waits up to 15 seconds for its condition.
#
#   in_session COMMAND [ARG...]   runs a client of the session, as its user
#   start_viewer [ENV=VALUE...]   starts the viewer on Wayland, its standard
#                                 error in $work/koma.err; its id in `viewer`
#   pointer_step STEP             one step of virtual_pointer (move X Y,
#                                 press, release, click X Y), on the screen
#   key [MODIFIER+]...KEY         one key, with modifiers held, through wtype
#   koma_windows                  "left top width height" of the content of
#                                 every window of the viewer that shows
#   window_placed WIDTH HEIGHT    a window of the viewer shows its content at
#                                 WIDTH x HEIGHT: sets `left` and `top`
#   full_screen                   a window of the viewer fills the output
for tool in sway swaymsg grim wtype jq setpriv "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$pointer" ] || { echo "skipped: no virtual_pointer"; exit 77; }
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)"
source "$scripts/checks.sh"
load_places
expect_seconds=15
screen="${screen:-1280x800}"
screen_width="${screen%x*}"
screen_height="${screen#*x}"

work="$(mktemp -d)"
session_user=""
if [ "$(id -u)" -eq 0 ]; then
    if ! id nobody >/dev/null 2>&1; then
        echo "skipped: running as root, and there is no user nobody to run sway"
        rm -rf "$work"
        exit 77
    fi
    session_user=nobody
    chown nobody "$work"
fi
# A command as the session's user.
as_user=()
[ -n "$session_user" ] &&
    as_user=(setpriv --reuid="$session_user" --regid="$(id -g "$session_user")" --clear-groups --)
"${as_user[@]}" mkdir -m 700 "$work/runtime" "$work/home"
# The clients see only the session: no display of the caller's, no settings
# of theirs. `session` runs a command there, as a command of its own, so
# that a process started in the background is the command itself.
session_environment=(PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
                     LANG="${LANG:-C.UTF-8}")
[ -n "${LC_ALL:-}" ] && session_environment+=(LC_ALL="$LC_ALL")
set_session() { session=("${as_user[@]}" env -i "${session_environment[@]}"); }
set_session
in_session() { "${session[@]}" "$@"; }

compositor=""
pointer_process=""
viewer=""
end_wayland_session() {
    local process
    for process in "$viewer" "$pointer_process" "$compositor"; do
        [ -n "$process" ] && kill "$process" 2>/dev/null || true
    done
    [ -n "$compositor" ] && wait "$compositor" 2>/dev/null || true
    rm -rf "$work"
}
trap end_wayland_session EXIT

# The viewer and its catalogue, where the session's user reaches them.
"${as_user[@]}" mkdir "$work/catalogue"
cp "$koma" "$(dirname "$koma")/Koma.ini" "$work/catalogue/"
cp -R "$(dirname "$koma")/Data" "$work/catalogue/"
cp "$pointer" "$work/virtual_pointer"
[ -n "$session_user" ] && chown -R "$session_user" "$work/catalogue" "$work/virtual_pointer"
data="$work/catalogue/Data"

# No Xwayland: the viewer is a Wayland client. Windows do not take the focus
# from the pointer, whose picture hides a tenth of a second after it stops,
# so that screenshots show the windows alone.
cat >"$work/sway.conf" <<EOF
xwayland disable
output HEADLESS-1 resolution $screen position 0 0
focus_follows_mouse no
seat * hide_cursor 100
EOF
"${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
compositor=$!
# sway's sockets in the runtime folder, once it answers on them.
sway_ready() {
    local socket display
    socket="$(compgen -G "$work/runtime/sway-ipc.*.sock" | head -n 1)" || return 1
    display="$(compgen -G "$work/runtime/wayland-*" | grep -v '\.lock$' | head -n 1)" || return 1
    in_session SWAYSOCK="$socket" swaymsg -t get_outputs >/dev/null 2>&1 || return 1
    session_environment+=(SWAYSOCK="$socket" WAYLAND_DISPLAY="$(basename "$display")")
    set_session
}
if ! wait_until 30 "sway's start" sway_ready; then
    cat "$work/sway.log" >&2
    exit 1
fi

# The pointer: one device for the whole test.
coproc POINTER { exec "${session[@]}" "$work/virtual_pointer" "$screen_width" "$screen_height" 2>&1; }
pointer_process=$POINTER_PID
pointer_step() {
    local answer
    echo "$*" >&"${POINTER[1]}"
    read -r -t 10 answer <&"${POINTER[0]}" && [ "$answer" = ok ] ||
        { echo "virtual_pointer: $* answered ${answer:-nothing}" >&2; return 1; }
}

start_viewer() {
    "${session[@]}" QT_QPA_PLATFORM=wayland "$@" "$work/catalogue/koma" >/dev/null 2>>"$work/koma.err" &
    viewer=$!
}

# One key, its modifiers before it as xdotool names them ("shift+Right"),
# held while it is typed. wtype makes a keyboard of its own for each call:
# the pause lets the viewer take the new keyboard before its key comes.
key() {
    local names name press=() release=()
    IFS=+ read -r -a names <<<"$1"
    for name in "${names[@]:0:${#names[@]}-1}"; do
        press+=(-M "$name")
        release+=(-m "$name")
    done
    in_session wtype -s 50 "${press[@]}" -k "${names[-1]}" "${release[@]}"
}

koma_windows() {
    in_session swaymsg -t get_tree | jq -r '.. | objects | select(.app_id? == "jp.koma.Koma" and .visible)
        | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'
}

window_placed() { # width, height
    local x y width height
    while read -r x y width height; do
        if [ "$width" = "$1" ] && [ "$height" = "$2" ]; then
            left=$x
            top=$y
            return 0
        fi
    done <<<"$(koma_windows)"
    return 1
}

full_screen() { window_placed "$screen_width" "$screen_height"; }
