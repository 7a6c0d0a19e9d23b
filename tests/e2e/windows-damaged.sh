#!/usr/bin/env bash
# The damaged-catalogue table of the Linux tests run against the Windows
# build: APP_TESTS (the Linux build's app_tests) makes each damaged catalogue
# and runs RUNNER (catalogue_runner.exe) on it under Wine, in Xvfb, checking
# the boxes, the end by itself and the peak memory as on Linux. Rows of
# damage that Windows cannot hold (pipes, names that are no text) skip.
#
#   tests/e2e/windows-damaged.sh APP_TESTS RUNNER
set -euo pipefail
app_tests="$(realpath "$1")"
runner="$(realpath "$2")"
tools=()
source "$(dirname "$0")/wine-session.sh"
[ -x "$app_tests" ] || { echo "skipped: no Linux app_tests at $app_tests"; exit 77; }
KOMA_WINDOWS_RUNNER="$runner" "$app_tests" --gtest_brief=1 \
    --gtest_filter='Rows/DamagedCatalogueRun.*'
