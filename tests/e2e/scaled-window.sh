# Sourced first by the end-to-end tests of the viewer at a scale, with
# `koma` (the executable, its catalogue beside it) and `tools` (the commands
# the test needs) set. It skips the test (exit 77) when a tool is missing,
# brings in the private Xvfb's start, makes a scratch folder `work`, and on
# exit ends the processes whose ids the test leaves in koma_xvfb,
# koma_manager and viewer. It brings in scripts/checks.sh with the places of
# the viewer's controls, and each check waits up to 15 seconds for its
# condition.
#
# Its checks of the window at a scale are scale-checks.sh's.
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scripts="$(dirname "${BASH_SOURCE[0]}")/../../scripts"
source "$scripts/checks.sh"
source "$scripts/xvfb.sh"
load_places
expect_seconds=15
data="$(dirname "$koma")/Data"
work="$(mktemp -d)"
koma_xvfb=""
koma_manager=""
viewer=""
end_scaled_test() {
    local process
    for process in "$viewer" "$koma_manager" "$koma_xvfb"; do
        [ -n "$process" ] && kill "$process" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap end_scaled_test EXIT

source "$(dirname "${BASH_SOURCE[0]}")/scale-checks.sh"
