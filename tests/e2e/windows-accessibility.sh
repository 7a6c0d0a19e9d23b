#!/usr/bin/env bash
# End to end on Windows' build, as a screen reader sees koma.exe: under Wine,
# in Xvfb with openbox, accessibility_client.exe starts koma.exe on a copy of
# the sample catalogue, takes its windows' objects through Active
# Accessibility and goes through the steps of the Linux accessibility test
# (see AccessibilityClient.cpp), the keys sent as input to the viewer's
# window.
#
#   tests/e2e/windows-accessibility.sh KOMA_EXE CLIENT_EXE CATALOGUE
#
# Skipped (exit 77) where Wine, Xvfb or openbox are absent.
set -euo pipefail
koma="$(realpath "$1")"
client="$(realpath "$2")"
catalogue="$(realpath "$3")"
tools=()
source "$(dirname "$0")/wine-session.sh"

folder="$work/catalogue"
mkdir "$folder"
cp -R "$catalogue/Koma.ini" "$catalogue/Data" "$folder/"
cp "$koma" "$folder/koma.exe"
cp "$client" "$folder/accessibility_client.exe"
cd "$folder"
wine accessibility_client.exe koma.exe </dev/null
