#!/bin/sh
# Qt stays below the seam, in platform/qt/: outside it no source of the
# platform, the components, the application or the checker includes a Qt
# header or names a Qt type; no header outside it includes one of its
# headers; and no source of the platform outside it does either, so the
# controls and every other backend build without Qt. (Include paths already
# keep Qt from the libraries that do not link koma_qt; this keeps it out of
# the rest.)
root="${1:?usage: qt-confined.sh SOURCE_DIR}"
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
found=$(grep -rnE "$pattern" --include='*.h' . | grep -v '^\./platform/qt/' | grep -v '^\./build')
[ -z "$found" ] || report "A header outside platform/qt/ includes one of its headers:" "$found"
found=$(grep -rnE "$pattern" --include='*.cpp' platform components app check | grep -v '^platform/qt/')
[ -z "$found" ] || report "A source above the seam includes a header of platform/qt/:" "$found"

[ "$status" -eq 0 ] && echo "Qt is confined to platform/qt/"
exit "$status"
