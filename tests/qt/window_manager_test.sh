#!/usr/bin/env bash
# The desktop program under a real window manager (openbox) in a real X
# server: the main window's outer size and place, frame included, at the
# resolutions of 100 % to 200 % desktops; the about box centred by its frame,
# asking for a close box only, as a dialog that belongs to the main window.
# Run it under tools/with-xvfb.sh:
#   tools/with-xvfb.sh tests/qt/window_manager_test.sh build/bin/dunmere
set -euo pipefail
program=$1
here=$(dirname "$0")
for tool in openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done

fail() { echo "FAILED: $*" >&2; exit 1; }
# shellcheck source=../support/wait.sh
. "$here/../support/wait.sh"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
pid=
trap 'kill $pid $wm 2>/dev/null || true' EXIT
wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until "openbox to manage the screen" wm_runs || exit 1

# left top width height of a window's frame: its inner geometry and the
# frame extents that the window manager announces.
frame_of() {
  local id=$1 extents x y w h
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  [[ -n $extents ]] || return 1
  read -r l r t b <<<"$extents"
  eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/{print "x=" $4} /Absolute upper-left Y/{print "y=" $4}
                                    /^  Width/{print "w=" $2} /^  Height/{print "h=" $2}')"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Waits until a window's frame is as expected; the window manager and the
# program settle it in a few steps.
expect_frame() {
  local id=$1 expected=$2 what=$3 frame="" end=$((SECONDS + patience))
  until frame=$(frame_of "$id" || true) && [[ $frame == "$expected" ]]; do
    ((SECONDS < end)) || fail "$what: waited $patience s for the frame at '$expected'; it is at '$frame'"
    sleep 0.1
  done
}

start() {
  "$program" &
  pid=$!
  window=$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Dunmere$' | head -n 1 || true)
  [[ -n $window ]] || fail "waited $patience s for a window titled Dunmere"
}

stop() {
  kill -TERM "$pid"
  wait "$pid" && status=0 || status=$?
  [[ $status -eq 0 ]] || fail "exit code $status"
}

read -r screen_width screen_height <<<"$(xwininfo -root | awk '/^  Width/{w=$2} /^  Height/{h=$2} END{print w, h}')"

# Opens the about box by keys (its button's place scales with the
# resolution): from the first focus in Edit1, Tab to "about", Space.
open_about() {
  xdotool windowactivate --sync "$window"
  xdotool key --clearmodifiers Tab Tab Tab space
  about=$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Information$' | head -n 1 || true)
  [[ -n $about ]] || fail "waited $patience s for the about box at $1 dpi"
}

# Waits until the about box's frame stands in the centre of the screen, to the pixel.
expect_centred() {
  centred() {
    ((w > 0 && x * 2 + w >= screen_width - 1 && x * 2 + w <= screen_width + 1 &&
      y * 2 + h >= screen_height - 1 && y * 2 + h <= screen_height + 1))
  }
  local end=$((SECONDS + patience))
  until read -r x y w h <<<"$(frame_of "$about" || echo 0 0 0 0)" && centred; do
    ((SECONDS < end)) ||
      fail "at $1 dpi the about box's frame $x $y $w $h is not centred on the ${screen_width} × ${screen_height} screen (waited $patience s)"
    sleep 0.1
  done
}

close_about() {
  xdotool windowactivate --sync "$about" key Escape
  about_gone() { ! xdotool search --onlyvisible --name '^Information$' >/dev/null; }
  wait_until "Escape to close the about box" about_gone || exit 1
}

# The designed place and outer size, frame and title bar included, at every
# resolution: the window's contents scale, the window does not. The about
# box stands in the centre of the screen at every resolution.
for dpi in 96 120 144 192; do
  "$here/with_dpi.sh" "$dpi" true
  start
  expect_frame "$window" "490 332 425 268" "main window at $dpi dpi"
  open_about "$dpi"
  expect_centred "$dpi"
  close_about
  stop
done
"$here/with_dpi.sh" 96 true

start
expect_frame "$window" "490 332 425 268" "main window"
# A size the user gives the window stays.
xdotool windowsize --sync "$window" 500 300
resized() { read -r _ _ w h <<<"$(frame_of "$window")" && [[ "$w $h" != "425 268" ]]; }
wait_until "the window to take the size given" resized || exit 1
sleep 1
resized || fail "the window went back to its designed size"

# The about box: a dialog for the main window, with a close box only.
open_about 96
xprop -id "$about" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$window")" ||
  fail "the about box does not name the main window as its owner"
xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG' ||
  fail "the about box is no dialog"
# Motif hints: flags, functions, decorations; no minimise (8, 32) or maximise (16, 64).
read -r _ functions decorations _ <<<"$(xprop -id "$about" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ,)"
(((functions & 24) == 0 && (decorations & 96) == 0)) ||
  fail "the about box asks for more than a close box: functions $functions, decorations $decorations"
actions=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
[[ $actions == *_NET_WM_ACTION_CLOSE* ]] || fail "the about box cannot be closed: $actions"
[[ $actions != *MAXIMIZE* && $actions != *_NET_WM_ACTION_RESIZE* ]] ||
  fail "the about box can be resized: $actions"
close_about
stop
echo "passed"
