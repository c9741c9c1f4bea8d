#!/usr/bin/env bash
# dunmere-convert built for Windows, under wine, answers in Windows's ways:
# /? shows the help, which speaks of what holds on Windows (no signals, no
# locale variables), and a standard input that was closed is named as a
# cause of its read error.
#   tests/converter/cli_windows_ways.sh EMULATOR... DUNMERE-CONVERT
set -uo pipefail
export WINEDEBUG=-all
fail() { echo "FAILED: $*" >&2; exit 1; }
help=$("$@" /? | tr -d '\r') || fail "/? ended with $?"
[[ $help == *"--help, /?"* && $help == *"Region settings"* && $help == *"write error too"* ]] ||
  fail "/? showed: $help"
[[ $help != *SIG* && $help != *LC_ALL* ]] || fail "the help speaks of POSIX: $help"
said=$("$@" mm2mil 2>&1 <&- | tr -d '\r')
status=${PIPESTATUS[0]}
[[ $status -eq 3 && $said == "dunmere-convert: read error: "*"it was closed"* ]] ||
  fail "with its input closed: status $status, '$said'"
echo "passed"
