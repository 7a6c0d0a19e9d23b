#!/bin/sh
# Qt stays behind the controls: outside platform/qt/, no source of the
# platform, the components, the application or the checker includes a Qt
# header or names a Qt type. (Include paths already keep Qt from the
# components, the application and the checker's library; within the controls
# library only this check keeps it in qt/.)
root="${1:?usage: qt-confined.sh SOURCE_DIR}"
cd "$root" || exit 2
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q|\bQ[A-Z][a-z][A-Za-z]*\b|\bQt::' \
            --include='*.h' --include='*.cpp' platform components app check |
        grep -v '^platform/qt/')
if [ -n "$found" ]; then
    echo "Qt outside platform/qt/:"
    echo "$found"
    exit 1
fi
echo "Qt is confined to platform/qt/"
