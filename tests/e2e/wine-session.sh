# Sourced first by the end-to-end tests of koma.exe under Wine, with `tools`
# set to the commands the test needs besides Wine's. It skips the test (exit
# 77) when one is missing, starts a private Xvfb of `screen` (WIDTHxHEIGHT,
# 800x600 unless set) with openbox (Wine's message boxes take keys only with
# a window manager), gives the test a Wine prefix of its own in `work`, and
# on exit ends the prefix's programs, openbox and Xvfb. Wine's own chatter is
# silenced, unless KOMA_WINEDEBUG names the channels to show (as WINEDEBUG
# does). The prefix is a copy of KOMA_WINE_TEMPLATE, made once by
# scripts/wine-prefix.sh (a new prefix takes Wine ten seconds or more), or
# made afresh without one.
for tool in wine wineserver Xvfb openbox xprop "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)"
source "$scripts/checks.sh"
source "$scripts/xvfb.sh"
work="$(mktemp -d)"
koma_xvfb=""
koma_manager=""
end_wine_session() {
    WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
    local process
    for process in "$koma_manager" "$koma_xvfb"; do
        [ -n "$process" ] && kill "$process" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap end_wine_session EXIT

koma_start_xvfb "${screen:-800x600}x24"
koma_start_openbox "$work"
export WINEDEBUG=${KOMA_WINEDEBUG:--all}
if [ -n "${KOMA_WINE_TEMPLATE:-}" ]; then
    mkdir -p "$(dirname "$KOMA_WINE_TEMPLATE")"
    # Tests run side by side: one makes the template, the others wait for it.
    (
        flock 9
        WINEPREFIX="$KOMA_WINE_TEMPLATE" "$scripts/wine-prefix.sh" >/dev/null
        WINEPREFIX="$KOMA_WINE_TEMPLATE" wineserver -w
    ) 9>"$KOMA_WINE_TEMPLATE.lock"
    cp -a "$KOMA_WINE_TEMPLATE" "$work/prefix"
fi
export WINEPREFIX="$work/prefix"
"$scripts/wine-prefix.sh" >/dev/null
# One server for all the test's programs: by itself it stops three seconds
# after the last of them and starts anew with the next. The first program
# also starts Wine's own services, which stay and would hold on to that
# program's standard output and error: they are started here, with neither.
wineserver -p
wine cmd.exe /c exit </dev/null >/dev/null 2>&1

# koma.exe in a folder of its own, `folder`, with a copy of the catalogue
# (a folder of Koma.ini and Data), whose Data is `data`; and started there.
koma_exe_folder() { # koma.exe, catalogue
    folder="$work/catalogue"
    mkdir "$folder"
    cp -R "$2/Koma.ini" "$2/Data" "$folder/"
    cp "$1" "$folder/koma.exe"
    data="$folder/Data"
}
start_koma_exe() {
    (cd "$folder" && exec wine koma.exe >/dev/null 2>&1) &
}
