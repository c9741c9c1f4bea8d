#!/usr/bin/env bash
# Starts the desktop program on the current X display, saves a PNG picture
# of its main window, and ends the program.
#   tools/screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail
program=$1
output=$2
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Dunmere$' | head -n 1)
sleep 0.5  # let the first paint finish
import -window "$window" "$output"
