#!/bin/bash
# Makes a Wine prefix for running koma.exe under Wine, or brings one up to
# date:
#
#   WINEPREFIX=/tmp/koma-wine scripts/wine-prefix.sh
#
# The prefix is made (wineboot --init) when it does not exist yet, and the
# fonts the windows ask for are registered as Wine's replacements for
# installed ones: "ＭＳ ゴシック" and "MS Gothic" to IPAGothic, "ＭＳ Ｐゴシック",
# "MS PGothic" and the Japanese stand-in "Yu Gothic UI" to IPAPGothic (Debian's
# fonts-ipafont-gothic), and "Arial" to the face fontconfig gives for it. A
# second run over a prefix that has them returns at once. Wine's regedit takes
# the registry file only in UTF-16LE, hence the conversion.
set -euo pipefail

: "${WINEPREFIX:?give the prefix to make as WINEPREFIX}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

arial="$(fc-match -f '%{family[0]}' Arial)"
registry="Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
\"ＭＳ ゴシック\"=\"IPAGothic\"
\"MS Gothic\"=\"IPAGothic\"
\"ＭＳ Ｐゴシック\"=\"IPAPGothic\"
\"MS PGothic\"=\"IPAPGothic\"
\"Yu Gothic UI\"=\"IPAPGothic\"
\"Tahoma\"=\"IPAPGothic\"
\"Arial\"=\"$arial\"
"

marker="$WINEPREFIX/koma-fonts.reg"
if [ -f "$WINEPREFIX/system.reg" ] && cmp -s "$marker" <(printf '%s' "$registry"); then
    exit 0
fi

if ! fc-list IPAGothic | grep -q . || ! fc-list IPAPGothic | grep -q .; then
    echo "wine-prefix.sh: IPAGothic and IPAPGothic are not installed (fonts-ipafont-gothic)" >&2
    exit 1
fi

mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
fi

file="$(mktemp --suffix=.reg)"
trap 'rm -f "$file"' EXIT
{
    printf '\xff\xfe'
    printf '%s' "$registry" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE
} >"$file"
wine regedit /S "$(winepath -w "$file")" >/dev/null 2>&1
wineserver -w
printf '%s' "$registry" >"$marker"
