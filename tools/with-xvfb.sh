#!/usr/bin/env bash
# Runs a command against a virtual X server of its own (Xvfb on a free
# display), then stops the server. The command's exit status is returned. The
# server keeps what one client sets on the root window for the next (-noreset).
# XVFB_SCREEN gives its size and depth (default 1280x1024x24).
set -euo pipefail
[[ $# -gt 0 ]] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 77; }

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
# Generous: Xvfb starts slowly on a busy machine.
read -r -t 120 number <"$fifo" || { echo "Xvfb did not tell its display within 120 s" >&2; exit 1; }
export DISPLAY=":$number"
"$@"
