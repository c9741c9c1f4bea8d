#!/usr/bin/env bash
# How soon each desktop window answers Tab while a paste of a large text
# from X is being read, and how much memory it took at its peak: the Linux
# window against the Windows window under wine, in one X server, in the
# same run. Run it under tools/with-xvfb.sh with WINEPREFIX set:
#   tools/with-xvfb.sh bench/paste_answer.sh build/bin/dunmere \
#     build-x86_64-w64-mingw32/bin/dunmere.exe build-x86_64-w64-mingw32/bin/probe.exe [MEGABYTES]
# Prints, for each window, the milliseconds from Ctrl+V and Tab to the
# focus showing in the second field, and the peak resident memory (VmHWM);
# then the Linux window's figures as ratios of the Windows window's.
set -euo pipefail
qt_program=$1
windows_program=$2
probe_exe=$3
megabytes=${4:-200}
for tool in wine openbox xdotool xclip xwininfo import; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
here=$(dirname "$0")
# shellcheck source=../tests/support/wait.sh
. "$here/../tests/support/wait.sh"
# shellcheck source=../tests/win32/wine_session.sh
. "$here/../tests/win32/wine_session.sh"
work=$(mktemp -d)
pids=()
start_wine_session
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
trap 'kill "${pids[@]}" 2>/dev/null || true; remove_wine_prefix; rm -rf "$work"' EXIT

# The text: MEGABYTES of digits, served anew for each window by xclip.
head -c $((megabytes * 1000000)) /dev/zero | tr '\0' 7 >"$work/text"
serve() {
  xclip -selection clipboard -i -quiet "$work/text" 2>/dev/null &
  owner=$!
  pids+=("$owner")
  sleep 0.5
}

# A small square of the screen about (X, Y), as its pixels' checksum.
square() { import -window root -crop 40x12+$(($1 - 20))+$(($2 - 6)) -depth 8 rgb:- 2>/dev/null | md5sum; }
now() { date +%s%3N; }

# measure NAME PID X Y: Ctrl+V then Tab; the time until the square about
# the second field's centre (X, Y) changes as it takes the focus, and the
# peak memory of the processes PID names, once the paste has been read.
measure() {
  local name=$1 pid=$2 x=$3 y=$4 before start end peak
  sleep 1
  before=$(square "$x" "$y")
  start=$(now)
  xdotool key --clearmodifiers ctrl+v Tab
  until [[ $(square "$x" "$y") != "$before" ]]; do
    (($(now) - start < 120000)) || { echo "$name did not answer Tab within 120 s" >&2; exit 1; }
  done
  end=$(now)
  sleep 10  # the paste read to its end (or as far as it is read)
  peak=0
  for each in $pid; do
    kb=$(awk '/^VmHWM/ {print $2}' "/proc/$each/status" 2>/dev/null || echo 0)
    ((kb > peak)) && peak=$kb
  done
  # The owner of the clipboard serves on: a window that stopped reading
  # part way would have left it to fail.
  kill -0 "$owner" 2>/dev/null && kept=kept || kept="LOST (its owner ended)"
  echo "$name: Tab answered in $((end - start)) ms; peak memory $((peak / 1024)) MB; clipboard $kept"
  eval "${name}_ms=$((end - start)) ${name}_kb=$peak"
}

# The Linux window.
serve
"$qt_program" &
qt=$!
pids+=("$qt")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dunmere$' | head -n 1)
xdotool windowactivate --sync "$window" 2>/dev/null || true
X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
# The second field's centre, where the window description places it.
measure linux "$qt" $((X + 32 + 60)) $((Y + 80 + 14))
kill "$qt"

# The Windows window.
kill "$owner" 2>/dev/null || true
serve
wine "$windows_program" &
pids+=($!)
wait_until "the Windows window" eval 'wine "$probe_exe" window >/dev/null 2>&1'
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dunmere$' | head -n 1)
xdotool windowactivate --sync "$window" 2>/dev/null || true
read -r x y <<<"$(wine_answer "$probe_exe" centre Edit2)"
measure windows "$(pgrep -f 'dunmere\.exe' | tr '\n' ' ')" "$x" "$y"

awk -v lm="$linux_ms" -v wm="$windows_ms" -v lk="$linux_kb" -v wk="$windows_kb" 'BEGIN {
  printf "Linux / Windows: Tab answer %.2f x, peak memory %.2f x\n", lm / (wm > 0 ? wm : 1), lk / wk }'
