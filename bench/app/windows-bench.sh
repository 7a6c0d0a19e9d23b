#!/usr/bin/env bash
# The benchmark of the Windows programs under Wine, sourced by ./run after
# scripts/install-deps.sh: `./run --bench --windows [OPTIONS]`.
#
# Builds the Linux app_bench and the sample catalogue into build/, koma.exe
# in the Windows build (build-windows/, scripts/windows-build.sh), and
# bare_viewer.exe and empty_window.exe in a Windows build of the benchmark's
# own (build-bench-windows/build, with the same toolchain and giflib); puts
# the three, stripped of their debug information as a reader should get them,
# beside a copy of the catalogue (Koma.ini and Data) in
# build-bench-windows/demo, makes a private Wine prefix with the Japanese
# font replacements (scripts/wine-prefix.sh) and runs app_bench --windows in
# it.
set -euo pipefail

koma_bench_windows_dir=build-bench-windows

koma_bench_windows() {
    source scripts/windows-build.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOMA_BENCH=ON >/dev/null
    cmake --build build --parallel "${koma_jobs:-2}" --target demo app_bench
    koma_windows_build koma

    local programs=$koma_bench_windows_dir/build launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$programs" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DKOMA_WERROR=ON \
        -DKOMA_TESTS=OFF -DKOMA_BENCH=ON \
        -DKOMA_WINDOWS_SOURCES="$(realpath "$koma_windows_dir/sources")" "${launcher[@]}" \
        >/dev/null
    cmake --build "$programs" --parallel "${koma_jobs:-2}" --target bare_viewer empty_window

    local demo=$koma_bench_windows_dir/demo
    rm -rf "$demo"
    mkdir -p "$demo"
    # Under Wine an executable's debug sections cost start-up and memory:
    # unstripped, koma.exe (25 MB, nearly all of it debug sections) peaked
    # 22 MiB higher, and bare_viewer.exe started in 550 ms instead of 220.
    local program
    for program in "$koma_windows_dir/app/koma.exe" "$programs/bench/app/bare_viewer.exe" \
        "$programs/bench/app/empty_window.exe"; do
        x86_64-w64-mingw32-strip -o "$demo/$(basename "$program")" "$program"
    done
    cp -r build/demo/Koma.ini build/demo/Data "$demo/"

    export WINEPREFIX
    WINEPREFIX=$(realpath -m "$koma_bench_windows_dir/wine")
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    koma_windows_xvfb scripts/wine-prefix.sh
    exec build/bench/app/app_bench --windows "$@" "$demo/koma.exe" "$demo/bare_viewer.exe" \
        "$demo/empty_window.exe"
}
