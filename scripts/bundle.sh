#!/usr/bin/env bash
# Makes the folder a publisher ships, runnable on a reader's machine as it is:
#
#   scripts/bundle.sh [--check KOMA_CHECK] [--check-exe KOMA_CHECK_EXE]
#                     BUILD_DEMO_DIR DEST [KOMA_EXE]
#
# DEST gets koma, Koma.ini and Data/ from BUILD_DEMO_DIR, with KOMA_EXE (the
# Windows build) beside koma as koma.exe when it is given, so that readers on
# Linux and on Windows open the same folder; the publisher's checker beside
# them when given, koma-check (with Qt's offscreen platform plugin, on which
# it makes the viewer's windows) and koma-check.exe; and lib/ with every
# shared library koma, koma-check and Qt's X11 and Wayland platform plugins
# load beyond the base system (scripts/base-system.txt), the plugins in
# lib/plugins. The
# copies are stripped; run paths relative to each file ($ORIGIN) let koma find
# lib/ and the libraries and plugins find each other wherever the folder lies,
# and qt.conf beside koma points Qt at lib/plugins. A base library is left to
# the machine with everything it loads itself. Ends with a size report.
# A DEST that exists is replaced only when it is such a folder, or empty.
set -euo pipefail
usage="usage: scripts/bundle.sh [--check KOMA_CHECK] [--check-exe KOMA_CHECK_EXE] BUILD_DEMO_DIR DEST [KOMA_EXE]"
koma_check=""
koma_check_exe=""
while [ $# -gt 0 ]; do
    case "$1" in
    --check) koma_check="${2:?$usage}"; shift 2 ;;
    --check-exe) koma_check_exe="${2:?$usage}"; shift 2 ;;
    *) break ;;
    esac
done
demo="${1:?$usage}"
dest="${2:?$usage}"
koma_exe="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
fail() {
    echo "bundle.sh: $*" >&2
    exit 1
}

for tool in patchelf readelf strip ldd; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian: patchelf, binutils, libc-bin)"
done
if [ ! -x "$demo/koma" ] || [ ! -d "$demo/Data" ]; then
    fail "$demo holds no koma and Data/ (build the demo target)"
fi
for program in "$koma_exe" "$koma_check" "$koma_check_exe"; do
    [ -z "$program" ] || [ -f "$program" ] || fail "there is no $program (./run --bundle builds it)"
done
if [ -n "$koma_exe$koma_check_exe" ]; then
    command -v x86_64-w64-mingw32-strip >/dev/null ||
        fail "x86_64-w64-mingw32-strip is missing (Debian: binutils-mingw-w64-x86-64)"
fi

# shellcheck source=scripts/base-system.sh
source "$here/base-system.sh"

# Qt's plugins as this machine's Qt has them.
plugin_dir="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || qmake6 -query QT_INSTALL_PLUGINS)"
[ -f "$plugin_dir/platforms/libqxcb.so" ] || fail "Qt's X11 plugin is missing from $plugin_dir (Debian: qt6-qpa-plugins)"
plugins=(platforms/libqxcb.so)
if [ -n "$koma_check" ]; then
    [ -f "$plugin_dir/platforms/libqoffscreen.so" ] ||
        fail "Qt's offscreen plugin is missing from $plugin_dir (Debian: qt6-qpa-plugins)"
    plugins+=(platforms/libqoffscreen.so)
fi
for file in "$plugin_dir"/xcbglintegrations/*.so; do
    [ -e "$file" ] && plugins+=("${file#"$plugin_dir"/}")
done
if [ -f "$plugin_dir/platforms/libqwayland-generic.so" ]; then
    plugins+=(platforms/libqwayland-generic.so)
    [ -f "$plugin_dir/platforms/libqwayland-egl.so" ] && plugins+=(platforms/libqwayland-egl.so)
    # The client side's shells, window decorations and buffer sharing.
    for folder in wayland-shell-integration wayland-decoration-client wayland-graphics-integration-client; do
        for file in "$plugin_dir/$folder"/*.so; do
            [ -e "$file" ] && plugins+=("${file#"$plugin_dir"/}")
        done
    done
else
    echo "bundle.sh: Qt's Wayland plugin is not installed (Debian: qt6-wayland);" \
        "the folder runs on X11 and XWayland only" >&2
fi

# A folder made before is brought up to date: the viewer, its libraries and
# plugins are replaced, and the catalogue in it, perhaps the publisher's own
# by now, is kept.
keep_catalogue=""
if [ -e "$dest" ] && [ -n "$(ls -A "$dest")" ]; then
    if ! { [ -f "$dest/koma" ] && [ -d "$dest/lib/plugins" ]; }; then
        fail "$dest exists and is not a folder made by bundle.sh; give a new one"
    fi
    keep_catalogue=1
    rm -rf "${dest:?}/koma" "${dest:?}/koma.exe" "${dest:?}/koma-check" "${dest:?}/koma-check.exe" \
        "${dest:?}/qt.conf" "${dest:?}/lib"
fi
mkdir -p "$dest/lib/plugins"
cp "$demo/koma" "$dest/koma"
[ -z "$koma_check" ] || cp "$koma_check" "$dest/koma-check"
# Statically linked: Windows' own DLLs are all they need. Without the
# build's debugging information, which is most of their size.
[ -z "$koma_exe" ] || x86_64-w64-mingw32-strip -o "$dest/koma.exe" "$koma_exe"
[ -z "$koma_check_exe" ] || x86_64-w64-mingw32-strip -o "$dest/koma-check.exe" "$koma_check_exe"
if [ -n "$keep_catalogue" ]; then
    echo "bundle.sh: $dest had a catalogue, kept as it is; the programs, qt.conf and lib/ are new" >&2
else
    # A catalogue may go without settings (each key has its default).
    [ ! -f "$demo/Koma.ini" ] || cp "$demo/Koma.ini" "$dest/Koma.ini"
    cp -R "$demo/Data" "$dest/Data"
fi

# Where this machine finds each library koma or a plugin loads, as its loader
# resolves them from the original files.
declare -A found=()
while read -r name path; do
    [ "$path" = "not" ] && fail "$name is not found on this machine"
    found[$name]="$path"
done < <(for file in "$demo/koma" ${koma_check:+"$koma_check"} "${plugins[@]/#/$plugin_dir/}"; do ldd "$file"; done |
    awk '$2 == "=>" { print $1, $3 }')

# Copies the libraries each copied file needs, then theirs, stopping at the
# base system: by the names the files ask for, which are the names the loader
# looks up in lib/.
queue=("$demo/koma")
[ -z "$koma_check" ] || queue+=("$koma_check")
for plugin in "${plugins[@]}"; do
    mkdir -p "$dest/lib/plugins/$(dirname "$plugin")"
    cp "$plugin_dir/$plugin" "$dest/lib/plugins/$plugin"
    queue+=("$plugin_dir/$plugin")
done
declare -A copied=()
while [ ${#queue[@]} -gt 0 ]; do
    file="${queue[0]}"
    queue=("${queue[@]:1}")
    for name in $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
        koma_is_base "$name" && continue
        [ -n "${copied[$name]:-}" ] && continue
        [ -n "${found[$name]:-}" ] || fail "$file needs $name, which this machine does not resolve"
        cp -L "${found[$name]}" "$dest/lib/$name"
        chmod 644 "$dest/lib/$name"
        copied[$name]=1
        queue+=("${found[$name]}")
    done
done

# Debug information off the copies (koma keeps its symbols, for readable
# backtraces); then the run paths, after strip, which rewrites the files.
# shellcheck disable=SC2016 # for the loader: the folder of the file that asks
origin='$ORIGIN'
for program in "$dest/koma" "$dest/koma-check"; do
    [ -f "$program" ] || continue
    strip --strip-debug "$program"
    patchelf --set-rpath "$origin/lib" "$program"
done
for file in "$dest"/lib/*.so*; do
    strip --strip-unneeded "$file"
    patchelf --set-rpath "$origin" "$file"
done
while IFS= read -r -d '' file; do
    strip --strip-unneeded "$file"
    patchelf --set-rpath "$origin/../.." "$file"
done < <(find "$dest/lib/plugins" -name '*.so' -print0)

# Qt reads qt.conf from the executable's folder; its paths are relative to it.
printf '[Paths]\nPrefix = .\nPlugins = lib/plugins\n' >"$dest/qt.conf"

# Fonts stay the machine's (fontconfig is base): what the reader needs.
cat >"$dest/README-fonts.txt" <<'NOTE'
日本語の文字の表示について

koma は文字を IPA Pゴシック (IPAPGothic) と IPAゴシック (IPAGothic) で表示します。
フォントはこのフォルダーからではなく、パソコンにインストールされたものを使います。
どちらもない場合は、ほかの日本語フォントがあればそれで表示しますが、文字の幅が
変わり、説明文の見え方が変わることがあります。日本語フォントが一つもないと、
文字は正しく表示されません。
  Debian / Ubuntu:  sudo apt install fonts-ipafont-gothic
出版社が IPA フォントのファイル (ipagp.ttf, ipag.ttf) を配布物に添えることもできます
(IPA フォントライセンスは再配布を認めています。ライセンス文も一緒に添えてください)。
読者はそれを ~/.local/share/fonts にコピーし、fc-cache を実行してください。

Japanese text

koma draws its texts in IPA P Gothic (IPAPGothic) and IPA Gothic (IPAGothic),
taken from the fonts installed on the machine, not from this folder. Without
them another installed Japanese font is used, whose other widths may change
how a story fits its box; without any Japanese font the texts do not show
properly.
  Debian / Ubuntu:  sudo apt install fonts-ipafont-gothic
A publisher may ship the IPA font files (ipagp.ttf, ipag.ttf) with the folder
(the IPA Font License allows it, with the license text); the reader copies
them into ~/.local/share/fonts and runs fc-cache.
NOTE

# The size report, in bytes of the files (as an archive holds them).
size() {
    [ $# -gt 0 ] || { echo 0B; return; }
    du -cb "$@" | tail -n 1 | cut -f 1 | numfmt --to=iec --suffix=B
}
mapfile -t qt < <(find "$dest/lib" -maxdepth 1 -name 'libQt6*')
mapfile -t icu < <(find "$dest/lib" -maxdepth 1 -name 'libicu*')
mapfile -t other < <(find "$dest/lib" -maxdepth 1 -name '*.so*' ! -name 'libQt6*' ! -name 'libicu*')
catalogue=("$dest/Data" "$dest/qt.conf" "$dest/README-fonts.txt")
[ ! -f "$dest/Koma.ini" ] || catalogue+=("$dest/Koma.ini")
echo "$dest: $(size "$dest")"
rows=(koma "$(size "$dest/koma")")
for program in koma.exe koma-check koma-check.exe; do
    [ ! -f "$dest/$program" ] || rows+=("$program" "$(size "$dest/$program")")
done
rows+=("Koma.ini, Data/, qt.conf, README-fonts.txt" "$(size "${catalogue[@]}")"
    "lib/ Qt (${#qt[@]})" "$(size "${qt[@]}")"
    "lib/ ICU (${#icu[@]})" "$(size "${icu[@]}")"
    "lib/plugins (${#plugins[@]})" "$(size "$dest/lib/plugins")"
    "lib/ other (${#other[@]})" "$(size "${other[@]}")")
printf '  %-44s %8s\n' "${rows[@]}"
