#!/usr/bin/env bash
# The engine in WebAssembly (engine_rate of the emscripten build, under
# node) against the native engine (engine_rate of the release build) on the
# same texts: alternating runs, each the median of its rounds; both must show
# the same texts (one digest) before their times count.
#   bench/web/engine_vs_native.sh NATIVE-ENGINE_RATE WASM-ENGINE_RATE.js [RUNS]
set -euo pipefail
native=$1 wasm=$2 runs=${3:-7}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }'; }
declare -A times
digests=()
for ((i = 0; i < runs; ++i)); do
  for side in native wasm; do
    if [[ $side == native ]]; then out=$("$native" 9); else out=$(node "$wasm" 9); fi
    digests+=("$(awk '/^digest/ { print $2 }' <<<"$out")")
    times[$side-int128]+="$(awk '/^int128/ { print $2 }' <<<"$out") "
    times[$side-plain64]+="$(awk '/^plain64/ { print $2 }' <<<"$out") "
  done
done
if [[ $(printf '%s\n' "${digests[@]}" | sort -u | wc -l) -ne 1 ]]; then
  echo "engine_vs_native: the two show different texts: ${digests[*]}" >&2
  exit 1
fi
for side in native-int128 native-plain64 wasm-int128 wasm-plain64; do
  read -r -a values <<<"${times[$side]}"
  printf -v "m_${side/-/_}" '%s' "$(printf '%s\n' "${values[@]}" | median)"
done
echo "one conversion, ns (median of $runs runs):"
echo "  native:      unsigned __int128 $m_native_int128, plain 64-bit $m_native_plain64"
echo "  WebAssembly: unsigned __int128 $m_wasm_int128, plain 64-bit $m_wasm_plain64"
best_wasm=$(printf '%s\n' "$m_wasm_int128" "$m_wasm_plain64" | sort -g | head -1)
echo "WebAssembly's faster path against the native engine as built: $(awk -v a="$best_wasm" -v b="$m_native_int128" 'BEGIN { printf "%.2f", a / b }') x; goal at most 2.5 x"
echo "in WebAssembly, plain 64-bit against unsigned __int128: $(awk -v a="$m_wasm_plain64" -v b="$m_wasm_int128" 'BEGIN { printf "%.2f", a / b }') x"
