#!/usr/bin/env bash
# The manual pages render without a warning, and dunmere-convert(1) names
# every option and exit status that --help names.
#   tests/packaging/man_test.sh MAN_DIR CONVERTER
set -euo pipefail
man_dir=$1
converter=$2
command -v groff >/dev/null || { echo "groff is not installed: skipped"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
for page in "$man_dir"/*.1; do
  warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$page" 2>&1)
  [[ -z $warnings ]] || fail "$page: $warnings"
done
rendered=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -P -cbou "$man_dir/dunmere-convert.1" 2>/dev/null)
for option in $("$converter" --help | grep -o -- '--[a-z-]*' | sort -u); do
  [[ $rendered == *"$option"* ]] || fail "dunmere-convert(1) does not name $option"
done
for status in $("$converter" --help | sed -n 's/.*Exit status: *//p;/Exit status/,$p' | grep -o '\b[0-9]\b' | sort -u); do
  grep -q "^\.B $status\$" "$man_dir/dunmere-convert.1" || fail "dunmere-convert(1) does not list exit status $status"
done
echo "1 passed, 0 failed"
