#!/usr/bin/env bash
# dunmere-convert against its peers on the same file of a million numbers
# (integers, decimals, exponents, negatives), mm to mil: awk with printf
# "%.15g" and GNU units in batch mode (`units -t`, a "have" and a "want"
# line per number). Runs are interleaved, ours and each peer's in turn, in
# an order that turns each repetition, and the medians compared. Before
# timing, the peers' outputs are compared with ours: both compute in
# Doubles, so they do other work, and the script says how many of their
# texts match ours and how many agree within 1e-13.
# EARLIER, another build of dunmere-convert (an earlier version), is a
# further peer, whose output must be ours byte for byte.
#   bench/cli_vs_peers.sh [BUILD_DIR] [REPETITIONS] [EARLIER]
set -euo pipefail
build=${1:-build}
repetitions=${2:-5}
earlier=${3:-}
converter=$build/bin/dunmere-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN {
  srand(1)
  for (i = 0; i < 1000000; i++) {
    r = rand()
    if (r < 0.4) printf "%.*f\n", int(rand() * 7), rand() * 1000
    else if (r < 0.7) printf "%d\n", int(rand() * 100000)
    else if (r < 0.9) printf "%.15g\n", (rand() - 0.5) * 200000
    else printf "%de%d\n", 1 + int(rand() * 99), int(rand() * 21) - 10
  }
}' >"$work/numbers"
awk '{ print $0 " mm"; print "mil" }' "$work/numbers" >"$work/units-input"

ours() { "$converter" --decimal-separator . mm2mil <"$work/numbers"; }
with_awk() { awk '{ printf "%.15g\n", $1 / 0.0254 }' "$work/numbers"; }
units_available=false
command -v units >/dev/null && units_available=true
with_units() { units -t --output-format %.15g <"$work/units-input"; }

# The outputs, compared line by line with ours.
ours >"$work/ours"
compare() {
  paste -d ' ' "$work/ours" "$work/$1" | awk -v name="$1" '
    { same += ($1 == $2); d = $1 - $2; if (d < 0) d = -d; m = $1 < 0 ? -$1 : $1
      close_ += (d <= 1e-13 * m) }
    END { printf "%-6s other work (Double arithmetic): %d of %d texts as ours, %d within 1e-13\n",
          name ":", same, NR, close_ }'
}
with_awk >"$work/awk"
compare awk
with_earlier() { "$earlier" --decimal-separator . mm2mil <"$work/numbers"; }
if [[ -n $earlier ]]; then
  with_earlier >"$work/earlier"
  cmp -s "$work/ours" "$work/earlier" || { echo "earlier: its output differs from ours" >&2; exit 1; }
  echo "earlier: the same output, byte for byte"
fi
if $units_available; then
  with_units >"$work/units"
  compare units
else
  echo "units: not installed (Debian package units): skipped"
fi

# Interleaved timings in milliseconds, one line per run: "name ms".
milliseconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
# The order turns by one each repetition, so that no runner always follows
# the same one (a run right after GNU units' seconds of work is faster).
runners=(ours with_awk)
$units_available && runners+=(with_units)
[[ -n $earlier ]] && runners+=(with_earlier)
for repetition in $(seq "$repetitions"); do
  for i in "${!runners[@]}"; do
    runner=${runners[(i + repetition) % ${#runners[@]}]}
    echo "${runner#with_} $(milliseconds "$runner")"
  done
done >"$work/times"

median() { awk -v name="$1" '$1 == name { print $2 }' "$work/times" | sort -n |
  awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ours_ms=$(median ours)
echo "dunmere-convert mm2mil: ${ours_ms} ms (median of $repetitions)"
for peer in awk units earlier; do
  [[ $peer == units ]] && ! $units_available && continue
  [[ $peer == earlier && -z $earlier ]] && continue
  peer_ms=$(median "$peer")
  echo "$peer: ${peer_ms} ms; dunmere-convert / $peer = $(awk -v a="$ours_ms" -v b="$peer_ms" 'BEGIN { printf "%.2f", a / b }') x"
done
