#!/usr/bin/env bash
# dunmere-convert against awk on the same file of a million mixed lines
# (integers, decimals, exponents, a few invalid texts), side by side, best of
# five runs each.
#   bench/cli_vs_awk.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
converter=$build/bin/dunmere-convert
input=$(mktemp)
trap 'rm -f "$input"' EXIT

awk 'BEGIN {
  srand(1)
  for (i = 0; i < 1000000; i++) {
    r = rand()
    if (r < 0.4) printf "%.*f\n", int(rand() * 7), rand() * 1000
    else if (r < 0.7) printf "%d\n", int(rand() * 100000)
    else if (r < 0.9) printf "%.15g\n", (rand() - 0.5) * 200000
    else if (r < 0.98) printf "%de%d\n", 1 + int(rand() * 99), int(rand() * 21) - 10
    else print "n/a"
  }
}' >"$input"

best() {
  local best=999999 start end elapsed
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$@" <"$input" >/dev/null || true
    end=$(date +%s%N)
    elapsed=$(((end - start) / 1000000))
    ((elapsed < best)) && best=$elapsed
  done
  echo "$best"
}

ours=$(best "$converter" --decimal-separator . mm2mil)
theirs=$(best awk '{ printf "%.15g\n", $1 / 0.0254 }')
echo "dunmere-convert mm2mil: ${ours} ms"
echo "awk printf %.15g:       ${theirs} ms"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "dunmere-convert / awk = %.2f x\n", a / b }'
