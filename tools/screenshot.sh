#!/usr/bin/env bash
# Starts the desktop program on the current X display, saves a PNG picture
# of its main window, and ends the program.
#   tools/screenshot.sh [--scale FACTOR] [--dark] PROGRAM OUTPUT.png
# --scale FACTOR  the window as a desktop scaled by FACTOR shows it (QT_SCALE_FACTOR)
# --dark          with the dark colours of the desktop theme Adwaita:dark,
#                 passed to Qt through its GTK platform theme
set -euo pipefail
usage() { echo "usage: $0 [--scale FACTOR] [--dark] PROGRAM OUTPUT.png" >&2; exit 2; }
while [[ $# -gt 2 ]]; do
  case $1 in
    --scale) export QT_SCALE_FACTOR=$2; shift 2 ;;
    --dark)
      export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
      shift
      ;;
    *) usage ;;
  esac
done
[[ $# -eq 2 ]] || usage
program=$1
output=$2
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Dunmere$' | head -n 1)
sleep 0.5  # let the first paint finish
import -window "$window" "$output"
