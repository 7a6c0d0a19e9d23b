#!/bin/sh
# Qt stays below the seam, in platform/qt/: outside it no source of the
# platform, the components, the application or the checker includes a Qt
# header or names a Qt type, and no file includes one of its headers but the
# tests of the backend's own units (tests/platform/qt/; the other tests of
# what only Qt shows reach Qt's widgets through Qt itself), so
# the controls and every other backend build without Qt. (Include paths
# already keep Qt from the libraries that do not link koma_qt; this keeps it
# out of the rest.) Win32 likewise stays in platform/win32/, which also holds
# the system layer's Windows half (platform/win32/system/).
root="${1:?usage: window-systems-confined.sh SOURCE_DIR}"
cd "$root" || exit 2
status=0
report() {
    echo "$1"
    echo "$2"
    status=1
}

found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q|\bQ[A-Z][a-z][A-Za-z]*\b|\bQt::' \
            --include='*.h' --include='*.cpp' platform components app check |
        grep -v '^platform/qt/')
[ -z "$found" ] || report "Qt outside platform/qt/:" "$found"

backend=$(for header in platform/qt/*.h; do basename "$header"; done | sed 's/\./\\./' | paste -sd'|')
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($backend)\""
found=$(find . \( -path ./platform/qt -o -path ./tests/platform/qt -o -path './build*' -o -path ./.git \) -prune -o \
             \( -name '*.h' -o -name '*.cpp' \) -print | xargs grep -nE "$pattern")
[ -z "$found" ] || report "A file outside platform/qt/ includes one of its headers:" "$found"

found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](windows|shellapi|Win32Api)\.h[>"]' \
            --include='*.h' --include='*.cpp' platform components app check |
        grep -v '^platform/win32/')
[ -z "$found" ] || report "Win32 outside platform/win32/:" "$found"

[ "$status" -eq 0 ] && echo "Qt is confined to platform/qt/, Win32 to platform/win32/"
exit "$status"
