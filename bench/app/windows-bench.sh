#!/usr/bin/env bash
# The benchmark of the Windows programs under Wine, sourced by ./run after
# scripts/install-deps.sh: `./run --bench --windows [OPTIONS]`.
#
# Builds the Linux app_bench and the sample catalogue into build/, the Windows
# programs (koma.exe, bare_viewer.exe, empty_window.exe) with MinGW-w64, puts
# koma.exe beside a copy of the catalogue (Koma.ini and Data) in
# build-bench-windows/demo, makes a private Wine prefix once and runs
# app_bench --windows in it.
#
# The Windows programs come from the Windows build (scripts/windows-build.sh)
# when the repository has one; without it, bare_viewer.exe and
# empty_window.exe are built here by hand, giflib from Debian's source
# package fetched once through a private list of source archives, and koma.exe
# must already be in KOMA_EXE.
set -euo pipefail

koma_bench_windows_dir=build-bench-windows
koma_bench_windows_packages=(dpkg-dev g++-mingw-w64-x86-64-posix wine wine64 xvfb)

# Fetches and unpacks giflib's source package into $1, once.
koma_bench_windows_giflib() {
    local sources=$1
    compgen -G "$sources/giflib-*/gif_lib.h" >/dev/null && return 0
    local private file
    private=$(realpath -m "$koma_bench_windows_dir/apt")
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
    local apt=(apt-get -qq -o "Dir::Etc::SourceParts=$private/parts"
        -o Dir::Etc::SourceList=/dev/null -o "Dir::State::Lists=$private/lists"
        -o "Dir::Cache=$private/cache")
    echo "Fetching the source package giflib"
    "${apt[@]}" update
    rm -rf "$sources"
    mkdir -p "$sources"
    (cd "$sources" && "${apt[@]}" source giflib >/dev/null)
}

# Builds bare_viewer.exe and empty_window.exe into $koma_bench_windows_dir
# with the flags of the repository's warnings, giflib's seven library files
# beside them.
koma_bench_windows_hand_build() {
    local out=$koma_bench_windows_dir giflib
    koma_bench_windows_giflib "$out/sources"
    giflib=$(dirname "$(compgen -G "$out/sources/giflib-*/gif_lib.h" | head -n 1)")
    mkdir -p "$out/giflib"
    local source objects=()
    for source in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray; do
        if [ ! -f "$out/giflib/$source.o" ]; then
            x86_64-w64-mingw32-gcc-posix -O2 -std=gnu99 -I"$giflib" \
                -c "$giflib/$source.c" -o "$out/giflib/$source.o"
        fi
        objects+=("$out/giflib/$source.o")
    done
    local flags=(-std=c++20 -O2 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Werror
        -static -mwindows)
    x86_64-w64-mingw32-g++-posix "${flags[@]}" -isystem "$giflib" bench/app/BareViewerWin32.cpp \
        bench/app/Win32Window.cpp "${objects[@]}" -o "$out/bare_viewer.exe"
    x86_64-w64-mingw32-g++-posix "${flags[@]}" bench/app/EmptyWindowWin32.cpp \
        bench/app/Win32Window.cpp -o "$out/empty_window.exe"
}

# The private prefix, made once: WINEPREFIX and the variables the programs
# run with are exported.
koma_bench_windows_prefix() {
    export WINEPREFIX
    WINEPREFIX=$(realpath -m "$koma_bench_windows_dir/wine")
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ -x scripts/wine-prefix.sh ]; then
        scripts/wine-prefix.sh "$WINEPREFIX"
    elif [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Making the Wine prefix $WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wineserver --wait
    fi
}

koma_bench_windows() {
    koma_install_missing "${koma_bench_windows_packages[@]}"
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOMA_BENCH=ON >/dev/null
    cmake --build build --parallel 2 --target demo app_bench

    local koma bare empty
    if [ -f scripts/windows-build.sh ]; then
        source scripts/windows-build.sh
        koma_windows_build koma bare_viewer empty_window
        koma=$koma_windows_dir/app/koma.exe
        bare=$koma_windows_dir/bench/app/bare_viewer.exe
        empty=$koma_windows_dir/bench/app/empty_window.exe
    else
        koma_bench_windows_hand_build
        koma=${KOMA_EXE:-}
        bare=$koma_bench_windows_dir/bare_viewer.exe
        empty=$koma_bench_windows_dir/empty_window.exe
        if [ -z "$koma" ] || [ ! -f "$koma" ]; then
            echo "There is no Windows build here to make koma.exe: give its path in KOMA_EXE." >&2
            exit 1
        fi
    fi

    local demo=$koma_bench_windows_dir/demo
    rm -rf "$demo"
    mkdir -p "$demo"
    cp "$koma" "$demo/koma.exe"
    cp -r build/demo/Koma.ini build/demo/Data "$demo/"

    koma_bench_windows_prefix
    exec build/bench/app/app_bench --windows "$@" "$demo/koma.exe" "$bare" "$empty"
}
