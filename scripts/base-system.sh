# shellcheck shell=bash
# Sourced by scripts/bundle.sh and its test.
#
#   koma_is_base NAME
#
# succeeds when the library file NAME (libz.so.1) is one of the base system
# that a portable folder leaves to the reader's machine: it matches a pattern
# of scripts/base-system.txt.
mapfile -t koma_base_patterns < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' \
    "$(dirname "${BASH_SOURCE[0]}")/base-system.txt")
koma_is_base() {
    local pattern
    for pattern in "${koma_base_patterns[@]}"; do
        # shellcheck disable=SC2053 # the pattern is a glob on purpose
        [[ $1 == $pattern ]] && return 0
    done
    return 1
}
