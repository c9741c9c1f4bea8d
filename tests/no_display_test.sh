#!/usr/bin/env bash
# Without a display the desktop program says in one line what is missing and
# exits with 2: no abort, no core dump. A display that goes away later ends
# it with 0.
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
# A display server that goes away while the window is open ends the program
# as the end of a session does: with 0, no abort.
if command -v Xvfb >/dev/null; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
  server=$!
  read -r -t 10 number <"$fifo" || fail "Xvfb did not start"
  rm -f "$fifo"
  DISPLAY=":$number" "$program" 2>/dev/null &
  pid=$!
  sleep 3
  kill "$server"
  wait "$server" 2>/dev/null
  wait "$pid"
  status=$?
  [[ $status -eq 0 ]] || fail "the display went away: exit status $status"
fi
echo "1 passed, 0 failed"
