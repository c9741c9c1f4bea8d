#!/usr/bin/env bash
# Without a display the desktop program says in one line what is missing and
# exits with 2: no abort, no core dump.
#   tests/no_display_test.sh PROGRAM
set -uo pipefail
program=$1
fail() { echo "FAILED: $*" >&2; exit 1; }

check() {  # check NAME EXPECTED-TEXT ENV...
  local name=$1 expected=$2 output status
  shift 2
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1)
  status=$?
  [[ $status -eq 2 ]] || fail "$name: exit status $status"
  [[ $(printf '%s\n' "$output" | wc -l) -eq 1 ]] || fail "$name: more than one line: $output"
  [[ $output == *"$expected"* ]] || fail "$name: says '$output'"
}
check "no DISPLAY" "no display is set"
check "a DISPLAY without a server" "no display server answers at DISPLAY=:97" DISPLAY=:97
check "an unknown platform" '"nonesuch" named by QT_QPA_PLATFORM' QT_QPA_PLATFORM=nonesuch
echo "1 passed, 0 failed"
