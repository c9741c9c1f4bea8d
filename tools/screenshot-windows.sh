#!/usr/bin/env bash
# Starts dunmere.exe under wine on the current X display (WINEPREFIX set),
# saves a PNG picture of its main window, frame included, as a window
# manager (openbox) shows it, and ends the program.
#   tools/screenshot-windows.sh DUNMERE.exe PROBE.exe OUTPUT.png
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: $0 DUNMERE.exe PROBE.exe OUTPUT.png" >&2; exit 2; }
program=$1 probe=$2 output=$3
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'wine "$probe" close >/dev/null 2>&1 || true; kill "$wm" 2>/dev/null || true' EXIT
sleep 0.5
wine "$program" &
wine "$probe" wait
sleep 1  # let the first paint finish
# Read from a file: wine's desktop process would hold a pipe open.
answer=$(mktemp)
wine "$probe" window >"$answer"
read -r left top width height _ < <(tr -d '\r' <"$answer")
rm -f "$answer"
import -window root -crop "${width}x${height}+${left}+${top}" +repage "$output"
