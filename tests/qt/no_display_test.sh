#!/usr/bin/env bash
# Without a display the desktop program says in one line what is missing and
# exits with 2: no abort, no core dump, no wait without end. A signal before
# the window exists, and a display that goes away later, end it with 0.
#   tests/qt/no_display_test.sh PROGRAM
set -uo pipefail
program=$1
fail() { echo "FAILED: $*" >&2; exit 1; }
# shellcheck source=../support/wait.sh
. "$(dirname "$0")/../support/wait.sh"
passed=0

check() {  # check NAME EXPECTED-TEXT ENV...
  local name=$1 expected=$2 output status
  shift 2
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR "$@" "$program" 2>&1)
  status=$?
  [[ $status -eq 2 ]] || fail "$name: exit status $status"
  [[ $(printf '%s\n' "$output" | wc -l) -eq 1 ]] || fail "$name: more than one line: $output"
  [[ $output == *"$expected"* ]] || fail "$name: says '$output'"
  passed=$((passed + 1))
}
# --help and --version answer without a display and open no window.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help) || fail "--help: exit status $?"
[[ $help == "usage: dunmere"* ]] || fail "--help says '$help'"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) || fail "--version: exit status $?"
[[ $version =~ ^dunmere\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says '$version'"
# An answer that cannot be written is an input-output error, 3, as for dunmere-convert.
for option in --help --version; do
  status=0
  said=$("$program" "$option" 2>&1 >/dev/full) || status=$?
  [[ $status -eq 3 && $said == "dunmere: write error: No space left on device" ]] ||
    fail "$option to a full disk: exit status $status, '$said'"
done
passed=$((passed + 1))

check "no DISPLAY" "no display is set"
# Too few descriptors for the toolkit: said as such, not as a missing display,
# also where the limit is high enough but most of it is taken by descriptors
# that the program inherited.
check "ulimit -n 8" "at most 8 files may be open (ulimit -n), " \
  prlimit --nofile=8:8 --
check "ulimit -n 64 with 56 inherited" \
  "at most 64 files may be open (ulimit -n), " \
  prlimit --nofile=64:64 -- bash -c 'for fd in {3..58}; do eval "exec $fd</dev/null"; done; exec "$0"'
check "a DISPLAY without a server" "no display server answers at DISPLAY=:97" DISPLAY=:97
check "an unknown platform" '"nonesuch" named by QT_QPA_PLATFORM' QT_QPA_PLATFORM=nonesuch
# Qt turns to Wayland without DISPLAY; the Wayland library's own complaint
# about XDG_RUNTIME_DIR stays unsaid.
check "a WAYLAND_DISPLAY without a compositor" \
  "no Wayland compositor answers at WAYLAND_DISPLAY=dunmere-none, and DISPLAY is not set" \
  WAYLAND_DISPLAY=dunmere-none

# A display server that accepts the connection and never answers: on the
# loopback, at the TCP port of a free display number.
listener=$(mktemp)
python3 - "$listener" <<'PYTHON' &
import socket, sys, time
server = socket.socket()
for number in range(40, 100):
    try:
        server.bind(("127.0.0.1", 6000 + number))
        break
    except OSError:
        continue
server.listen(8)
open(sys.argv[1], "w").write(f"{number}\n")
connections = []
deadline = time.time() + 600
server.settimeout(1)
while time.time() < deadline:
    try:
        connections.append(server.accept()[0])  # kept open, never answered
        open(sys.argv[1] + ".connections", "w").write(f"{len(connections)}\n")
    except socket.timeout:
        pass
PYTHON
silent=$!
trap 'kill $silent 2>/dev/null; rm -f "$listener" "$listener.connections"' EXIT
wait_until "the silent display server to listen" test -s "$listener" || exit 1
silent_display=127.0.0.1:$(cat "$listener")
connections() { cat "$listener.connections" 2>/dev/null || echo 0; }
start=$SECONDS
check "a display that never answers" "accepted the connection but did not answer within 10 seconds" \
  DISPLAY="$silent_display"
# The program's own bound, and a generous one for starting it on a busy machine.
((SECONDS - start <= 10 + patience)) || fail "a display that never answers: gave up after $((SECONDS - start)) s"

# SIGTERM while the display is being connected: the program ends with 0 at once.
before=$(connections)
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$silent_display" "$program" 2>/dev/null &
pid=$!
connecting() { (($(connections) > before)); }
wait_until "the program to connect to the silent display" connecting || exit 1
kill -TERM $pid
wait $pid
status=$?
[[ $status -eq 0 ]] || fail "SIGTERM while connecting: exit status $status"
passed=$((passed + 1))

# A display server that goes away while the window is open ends the program
# as the end of a session does: with 0, no abort.
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: the last case skipped ($passed passed)"; exit 77; }
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
read -r -t "$patience" number <"$fifo" || fail "Xvfb did not tell its display within $patience s"
rm -f "$fifo"
DISPLAY=":$number" "$program" 2>/dev/null &
pid=$!
mapped() { DISPLAY=":$number" xdotool search --onlyvisible --name '^Dunmere$' >/dev/null 2>&1; }
command -v xdotool >/dev/null || { echo "xdotool is not installed: the last case skipped ($passed passed)"; exit 77; }
wait_until "the window to show" mapped || exit 1
kill "$server"
wait "$server" 2>/dev/null
wait "$pid"
status=$?
[[ $status -eq 0 ]] || fail "the display went away: exit status $status"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
