#!/usr/bin/env bash
# The Windows build: koma.exe and the platform's neutral tests cross-built with
# MinGW-w64 into build-windows/, the tests run under Wine without a display of
# the user's. Sourced by ./test and ./run after scripts/install-deps.sh; the
# packages it needs are installed only when it runs.
#
# giflib and GoogleTest are built from Debian's own source packages, fetched
# once into build-windows/sources through a private list of source archives
# made from this machine's apt configuration (the system's lists stay as they
# are); zlib is Debian's MinGW package.
set -euo pipefail

koma_windows_packages=(
    cmake ninja-build dpkg-dev
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine wine64 xvfb xauth
)

koma_windows_dir=build-windows
koma_windows_script=$(realpath "${BASH_SOURCE[0]}")

# Writes a private apt configuration into $1 that lists the source archives
# beside every binary archive the machine uses.
koma_windows_source_lists() {
    local private=$1 file
    rm -rf "$private/parts"
    mkdir -p "$private/parts" "$private/lists/partial" "$private/cache/archives/partial"
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$private/parts/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" \
            >"$private/parts/$(basename "$file" .list)-src.list"
    done
}

# Fetches and unpacks the source packages giflib and googletest into
# $koma_windows_dir/sources, once.
koma_windows_fetch_sources() {
    local sources=$koma_windows_dir/sources
    if compgen -G "$sources/giflib-*/gif_lib.h" >/dev/null &&
        compgen -G "$sources/googletest-*/CMakeLists.txt" >/dev/null; then
        return 0
    fi
    local private
    private=$(realpath -m "$koma_windows_dir/apt")
    koma_windows_source_lists "$private"
    # The downloads land in a folder of the caller's, so apt's own user for
    # them is the caller.
    local apt=(apt-get -qq -o "APT::Sandbox::User=$(id -un)"
        -o "Dir::Etc::SourceParts=$private/parts"
        -o Dir::Etc::SourceList=/dev/null -o "Dir::State::Lists=$private/lists"
        -o "Dir::Cache=$private/cache")
    echo "Fetching the source packages giflib and googletest"
    "${apt[@]}" update
    rm -rf "$sources"
    mkdir -p "$sources"
    (cd "$sources" && "${apt[@]}" source giflib googletest >/dev/null)
}

# A Wine prefix of the build's own, made once (under a display, which
# wineboot wants): the tests and the program run in it, never in the user's.
# WINEDLLOVERRIDES keeps Wine from offering to install Mono and Gecko.
koma_windows_prefix() {
    export WINEPREFIX
    WINEPREFIX=$(realpath -m "$koma_windows_dir/wine")
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Making the Wine prefix $WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wineserver --wait
    fi
}

# Runs the command given under a private Xvfb of its own, so that nothing
# reaches the user's display.
koma_windows_xvfb() {
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}

# Configures and builds $koma_windows_dir; further arguments are targets.
koma_windows_build() {
    koma_install_missing "${koma_windows_packages[@]}"
    koma_windows_fetch_sources
    local launcher=() targets=() target
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    for target in "$@"; do targets+=(--target "$target"); done
    cmake -S . -B "$koma_windows_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DKOMA_WERROR=ON \
        -DKOMA_BENCH=OFF "${launcher[@]}" >/dev/null
    cmake --build "$koma_windows_dir" --parallel "${koma_jobs:-2}" "${targets[@]}"
}

# Runs the Windows tests under Wine; each test executable runs its cases in
# one start of Wine.
koma_windows_test() {
    export koma_windows_dir koma_jobs koma_windows_script
    koma_windows_xvfb bash -c 'source "$koma_windows_script" && koma_windows_prefix &&
        status=0 && ctest --test-dir "$koma_windows_dir" --output-on-failure \
            --parallel "${koma_jobs:-2}" || status=$?; wineserver --wait; exit $status'
}
