#!/usr/bin/env bash
# koma-check.exe against the Linux checker's tests: CHECK_TESTS (the Linux
# build's check_tests) makes the sample catalogue's copy and each damaged copy
# of its table, checks it with the Linux checker, and runs CHECKER
# (koma-check.exe) under Wine on the same folder, in Xvfb: the same text and
# JSON, line for line, and the same exit code. The previews' tests judge
# CHECKER's sheets against koma.exe's golden screenshots under Wine. First
# the sample, in a folder of a name that code page 932 cannot hold, is
# checked clean and its sheets written.
#
#   tests/e2e/windows-check.sh CHECK_TESTS CHECKER
set -euo pipefail
check_tests="$(realpath "$1")"
checker="$(realpath "$2")"
tools=()
source "$(dirname "$0")/wine-session.sh"
[ -x "$check_tests" ] || { echo "skipped: no Linux check_tests at $check_tests"; exit 77; }
# A folder of a name that code page 932 cannot hold ("é", and "〜", which it
# would turn into "～"), given on the command line: the checker reads it,
# and writes its sheets into another such folder.
named="$work/José/見本〜"
mkdir -p "$named"
cp -R "$(dirname "$check_tests")/../demo/Koma.ini" "$(dirname "$check_tests")/../demo/Data" "$named/"
checked="$(wine "$checker" --previews "Z:${named//\//\\}\\プレビュー" "Z:${named//\//\\}" 2>&1 | tr -d '\r')"
expect "the sample in a folder named José/見本〜 is clean" \
    test "$checked" = "エラー 0 件、警告 0 件、注記 0 件"
expect "its sheets are written into a folder named プレビュー in it" \
    test -s "$named/プレビュー/index.png" -a -s "$named/プレビュー/comic-06.png"
[ "$failures" -eq 0 ] || exit 1

# Every test that checks a folder through the program (the one that asks the
# report in-process has nothing of the Windows build's to judge): the story
# that fits and the one a line longer, and the picture read as far as the
# viewer reads, are Windows' own too.
QT_QPA_PLATFORM=offscreen KOMA_WINDOWS_CHECKER="$checker" "$check_tests" --gtest_brief=1 \
    --gtest_filter='CatalogueCheck.*:OneDamageEach/CatalogueCheck.*:Previews.*-CatalogueCheck.TellsTheWholeSizeOfATextTooLarge'
