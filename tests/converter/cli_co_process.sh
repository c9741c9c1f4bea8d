#!/usr/bin/env bash
# dunmere-convert as a co-process, natively or under its emulator (qemu,
# wine): each line is answered while the input stays open, as a script that
# writes a line and waits for its answer needs, and the input's end ends it.
#   tests/converter/cli_co_process.sh [EMULATOR...] DUNMERE-CONVERT
set -uo pipefail
export WINEDEBUG=-all
fail() { echo "FAILED: $*" >&2; exit 1; }
# Generous: an emulated converter starts slowly, the more so on a busy machine.
patience=120
coproc converter { "$@" mm2mil; }
input=${converter[1]} output=${converter[0]} pid=$converter_PID
trap 'kill "$pid" 2>/dev/null' EXIT
answer() {
  local line
  IFS= read -r -t "$patience" line <&"$output" ||
    fail "no answer to '$1' within $patience s while the input stayed open"
  [[ $line == "$2" ]] || fail "'$1' was answered '$line', not '$2'"
}
printf '25.4\n' >&"$input"
answer 25.4 1000
printf '1\n2\nx\n' >&"$input"
answer 1 39.3700787401575
answer 2 78.740157480315
answer x "false input"
eval "exec $input>&-"
wait "$pid"
status=$?
trap - EXIT
[[ $status -eq 1 ]] || fail "exit status $status once the input ended, not 1 (a line gave false input)"
echo "4 lines answered while the input waited"
