#!/usr/bin/env bash
# Runs the rows of tests/data/cli_contract.txt against a converter, native
# or under its emulator (qemu, wine, node); --skip leaves out the row of
# those arguments and redirection, where the emulator cannot give it:
#   tests/converter/cli_contract.sh TABLE [--skip 'ARGUMENTS REDIRECTION']... [EMULATOR...] DUNMERE-CONVERT
set -uo pipefail
table=$1
shift
skips=()
while [[ ${1:-} == --skip ]]; do skips+=("$2"); shift 2; done
export WINEDEBUG=-all
failures=0 rows=0
err=$(mktemp)
# A file of one line, made anew for each row, that a row's redirection may name.
same=$(mktemp)
trap 'rm -f "$err" "$same"' EXIT
trim() { local text=$1; text=${text#"${text%%[![:space:]]*}"}; printf '%s' "${text%"${text##*[![:space:]]}"}"; }
while IFS='|' read -r status input output message redirect arguments; do
  [[ $status =~ ^[[:space:]]*(#|$) ]] && continue
  status=$(trim "$status") input=$(trim "$input") output=$(trim "$output")
  message=$(trim "$message") redirect=$(trim "$redirect") arguments=$(trim "$arguments")
  skipped=no
  for skip in ${skips[@]+"${skips[@]}"}; do [[ "$arguments $redirect" == "$skip" ]] && skipped=yes; done
  [[ $skipped == yes ]] && { echo "skipped: $arguments $redirect"; continue; }
  rows=$((rows + 1))
  printf '1\n' >"$same"
  # The row's own redirection and arguments, as a shell would run them.
  actual=$(printf '%b' "$input" | eval "\"\$@\" $arguments $redirect" 2>"$err"; echo "status $?")
  expected=$(printf '%bstatus %s' "$output" "$status")
  # An empty part of standard error asks for nothing there at all.
  if [[ -z $message ]]; then said_it=$([[ ! -s $err ]] && echo yes); else said_it=$(grep -qF -- "$message" "$err" && echo yes); fi
  if [[ $actual != "$expected" || $said_it != yes ]]; then
    echo "FAILED: $arguments $redirect: got '$actual' and '$(cat "$err")', not '$expected' and '$message'" >&2
    failures=$((failures + 1))
  fi
done <"$table"
((rows > 0)) || { echo "FAILED: no rows in $table" >&2; exit 1; }
echo "$rows rows, $failures failed"
((failures == 0))
