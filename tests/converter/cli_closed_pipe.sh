#!/usr/bin/env bash
# dunmere-convert writing into a pipe whose reader has gone, on a system
# without SIGPIPE (Windows): a write error, status 3, said as a broken pipe.
#   tests/converter/cli_closed_pipe.sh [EMULATOR...] DUNMERE-CONVERT
set -uo pipefail
export WINEDEBUG=-all
said=$(mktemp)
trap 'rm -f "$said"' EXIT
seq 1 200000 | "$@" mm2mil 2>"$said" | head -n 1 >/dev/null
status=${PIPESTATUS[1]}
message=$(tr -d '\r' <"$said")  # a Windows program's line ends in CR LF
[[ $status -eq 3 && $message == "dunmere-convert: write error: Broken pipe" ]] ||
  { echo "FAILED: status $status, '$message'" >&2; exit 1; }
