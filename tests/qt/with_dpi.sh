#!/usr/bin/env bash
# Runs a command on the current X display with the resolution that a desktop
# at DPI pixels per inch announces (Xft.dpi in the root window's resources).
#   tests/qt/with_dpi.sh 192 COMMAND [ARG...]
set -euo pipefail
dpi=$1
shift
command -v xprop >/dev/null || { echo "xprop is not installed: skipped"; exit 77; }
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")"
exec "$@"
