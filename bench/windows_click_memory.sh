#!/usr/bin/env bash
# The memory that clicks on "mm => mil" leave behind in dunmere.exe under
# wine, against its true peer (the same controls from a dialog template,
# whose button writes the same result), in a virtual X server with a window
# manager: real X clicks (xdotool), 1000 at a time, each batch waited for
# until the window has handled it (its processor time at rest); the resident
# memory after 20,000 clicks and at the end. After ./dev.sh test windows:
#   bench/windows_click_memory.sh [CLICKS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build-x86_64-w64-mingw32
clicks=${1:-120000}
exec tools/with-xvfb.sh bash -c '
set -euo pipefail
build=$1 clicks=$2
for tool in wine openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d WINEPREFIX=$build/wine
. tests/support/wait.sh
. tests/win32/wine_session.sh
start_wine_session
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap "kill \$wm 2>/dev/null || true; remove_wine_prefix" EXIT


# measure NAME PROGRAM TITLE: clicks where dunmere.exe has "mm => mil" in PROGRAM.
measure() {
  local name=$1 program=$2 title=$3 pid window x y ticks settled=0 result
  wine "$program" &
  # The window of that title with a size (the application of dunmere.exe
  # has one too, of none, for its taskbar entry).
  shown() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      if ((WIDTH > 100)); then window=$id; return 0; fi
    done
    return 1
  }
  wait_until "the $name window" shown
  xdotool windowmove --sync "$window" 0 0 2>/dev/null || true
  sleep 1
  # (Its window names the process: the command line of this script, which
  # names the program too, could be taken for it.)
  pid=$(xdotool getwindowpid "$window")
  # The client area (the X window, the frame being the window manager'"'"'s),
  # then the button'"'"'s centre at 96 dpi.
  read -r X Y < <(xwininfo -id "$window" | awk "/Absolute upper-left X/ {x = \$NF} /Absolute upper-left Y/ {print x, \$NF}")
  x=$((X + 56 + 37)) y=$((Y + 136 + 12))
  ticks() { awk "{print \$14 + \$15}" "/proc/$pid/stat"; }
  at_rest() {
    local before after
    before=$(ticks)
    sleep 1
    after=$(ticks)
    ((after - before <= 10))  # wine keeps a program busy for a few ticks a second
  }
  xdotool mousemove "$x" "$y"
  for ((sent = 1000; sent <= clicks; sent += 1000)); do
    xdotool click --repeat 1000 --delay 0 1
    wait_until "the $name window to handle its clicks" at_rest
    # The clicks convert: the result is the one a click writes.
    if ((sent == 1000)) && [[ $name == dunmere.exe ]]; then
      result=$(wine_answer "$build/bin/win32_probe.exe" texts | sed -n 2p)
      [[ $result == 39.3700787401575 ]] || { echo "the clicks missed mm => mil: the result reads $result" >&2; exit 1; }
    fi
    if ((sent == 20000)); then settled=$(awk "/^VmRSS/ {print \$2}" "/proc/$pid/status"); fi
  done
  local end
  end=$(awk "/^VmRSS/ {print \$2}" "/proc/$pid/status")
  printf "%-12s resident %+6d kB from 20000 to %d clicks (%d kB after 20000)\n" \
    "$name" $((end - settled)) "$clicks" "$settled"
  kill "$pid"
  wait_for_exit "$pid" "the $name window to close"
}
measure dunmere.exe "$build/bin/dunmere.exe" Dunmere
measure peer "$build/bin/win32_dialog_window.exe" Peer
' bash "$build" "$clicks"
