#!/usr/bin/env bash
# The built desktop program in a real X server, driven only by real X input
# events: typing, clicks, Tab and Enter; the output field read back through
# the X clipboard, the title read from X, a screenshot saved, and "ciao"
# ending the process with exit code 0. Run it under tools/with-xvfb.sh:
#   tools/with-xvfb.sh tests/qt/e2e_x11.sh build/bin/dunmere build build/bin/window_layout
set -euo pipefail
program=$1
outdir=$2
layout=$3
for tool in xdotool xclip import; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done

fail() { echo "FAILED: $*" >&2; exit 1; }
# shellcheck source=../support/wait.sh
. "$(dirname "$0")/../support/wait.sh"

# A normal start says nothing, also without XDG_RUNTIME_DIR.
mkdir -p "$outdir"
env -u XDG_RUNTIME_DIR "$program" 2>"$outdir/e2e-stderr" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
# shows_window: the Dunmere window's X id, once it shows.
shows_window() {
  window=$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Dunmere$' | head -n 1)
  [[ -n $window ]] || fail "waited $patience s for a window titled Dunmere"
}
shows_window
[[ $(xdotool getwindowname "$window") == Dunmere ]] || fail "title"
# With no window manager to give it, the window takes the keyboard focus itself.
has_focus() { [[ $(xdotool getwindowfocus) == "$window" ]]; }
wait_until "the window to take the keyboard focus" has_focus || exit 1
sleep 0.3

# Client coordinates of the controls' centres, as the window description
# lays them out at 96 pixels per inch.
# (No --sync: with a window's coordinates it can wait for ever for a pointer
# that is already there, as when a check clicks a field again.)
centre() { "$layout" | awk -v name="$1" '$1 == name {print $2 + int($4 / 2), $3 + int($5 / 2)}'; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.2; }
read -ra edit1 <<<"$(centre Edit1)"
read -ra edit2 <<<"$(centre Edit2)"
read -ra edit4 <<<"$(centre Edit4)"
read -ra button1 <<<"$(centre Button1)"
read -ra about <<<"$(centre Button2)"
read -ra ciao <<<"$(centre Button4)"
[[ ${#edit1[@]} -eq 2 && ${#ciao[@]} -eq 2 ]] || fail "no layout from $layout"

# Copies a field's text to the clipboard, as a user would, until it reads
# as expected or a few seconds have passed (a slow build may lag behind the
# input it is sent).
expect_field() {
  local x=$1 y=$2 expected=$3 text="" end=$((SECONDS + patience))
  until
    click "$x" "$y"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.1
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ $text == "$expected" ]]
  do
    ((SECONDS < end)) || fail "the field at $x,$y shows '$text', not '$expected' (waited $patience s)"
    sleep 0.2
  done
}

# At start Edit1 holds the focus with its text selected: typing replaces it.
xdotool type --delay 30 '25.4'
click "${button1[@]}"
expect_field "${edit2[@]}" 1000

# The keyboard alone: new text in Edit1, Tab to Edit2, Tab to the button, Enter.
click "${edit1[@]}"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 '2.54'
xdotool key Tab Tab Return
expect_field "${edit2[@]}" 100

# Alt with a letter is no text: the field keeps what it holds.
click "${edit1[@]}"
xdotool key --clearmodifiers ctrl+a alt+x
expect_field "${edit1[@]}" 2.54

# A text from another program far too long for a field (2 MB, which X
# hands over in increments) is refused, and its owner serves on, whole:
# the window reads no further than the rule needs, yet takes the rest.
head -c 2000000 /dev/zero | tr '\0' 7 >"$outdir/long-paste"
xclip -selection clipboard -i -quiet "$outdir/long-paste" 2>/dev/null &
owner=$!
served_whole() { [[ $(xclip -o -selection clipboard 2>/dev/null | wc -c) -eq 2000000 ]]; }
wait_until "xclip to serve the long text" served_whole || exit 1
click "${edit1[@]}"
xdotool key --clearmodifiers ctrl+a ctrl+v
sleep 1
kill -0 "$owner" 2>/dev/null || fail "the clipboard's owner ended as the window read its text"
served_whole || fail "the clipboard no longer holds its text"
kill "$owner" 2>/dev/null || true
expect_field "${edit1[@]}" 2.54

# A number wider than its field: a tooltip shows over it, and when it takes
# the focus (none over a number that fits); a double-click takes the whole
# number, not the digits between its separator and its E.
tooltip_shown() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && return 0
  done
  return 1
}
expect_tooltip() {  # yes|no WHAT
  local shown end=$((SECONDS + patience))
  until tooltip_shown && shown=yes || shown=no; [[ $shown == "$1" ]]; do
    ((SECONDS < end)) || fail "$2: tooltip shown is not '$1' (waited $patience s)"
    sleep 0.1
  done
}
click "${edit1[@]}"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 '123456789012345678'
click "${button1[@]}"
expect_field "${edit2[@]}" 4.86050350442306E18
click "${button1[@]}"
xdotool mousemove --window "$window" 261 170  # on no control
expect_tooltip no "the pointer on no field"
xdotool mousemove --window "$window" "${edit2[@]}"
expect_tooltip yes "the pointer on a cut number"
xdotool mousemove --window "$window" "${edit4[@]}"  # "0.254"
sleep 1
expect_tooltip no "the pointer on a number that fits"
xdotool key --clearmodifiers shift+Tab
expect_tooltip yes "the focus on a cut number"
printf 'nothing yet' | xclip -selection clipboard
xdotool mousemove --window "$window" "${edit2[@]}" click --repeat 2 --delay 80 1
sleep 0.2
xdotool key --clearmodifiers ctrl+c
copied_whole() { [[ $(xclip -o -selection clipboard 2>/dev/null) == 4.86050350442306E18 ]]; }
wait_until "a double-click to select the whole number (it selected '$(xclip -o -selection clipboard)')" \
  copied_whole || exit 1

import -window "$window" "$outdir/e2e-screenshot.png"

click "${ciao[@]}"
wait_for_exit "$pid" "ciao to end the program" || exit 1
wait "$pid" && status=0 || status=$?
[[ $status -eq 0 ]] || fail "exit code $status"
[[ ! -s $outdir/e2e-stderr ]] || fail "a normal run printed: $(cat "$outdir/e2e-stderr")"

# What a desktop session sends at log-off ends the program in order, with 0,
# also while the about box is open.
for signal in TERM HUP INT; do
  "$program" &
  pid=$!
  shows_window
  xdotool windowfocus --sync "$window"
  click "${about[@]}"
  timeout "$patience" xdotool search --sync --onlyvisible --name '^Information$' >/dev/null ||
    fail "waited $patience s for the about box"
  kill -s "$signal" "$pid"
  wait_for_exit "$pid" "SIG$signal to end the program" || exit 1
  wait "$pid" && status=0 || status=$?
  [[ $status -eq 0 ]] || fail "SIG$signal: exit code $status"
done

# Another client destroys the main window: nothing is left to show, and the
# program ends with 0, as on a close.
"$program" &
pid=$!
shows_window
xdotool windowclose "$window"  # XDestroyWindow
wait_for_exit "$pid" "the program to end once its window was destroyed" || exit 1
wait "$pid" && status=0 || status=$?
[[ $status -eq 0 ]] || fail "window destroyed: exit code $status"

trap - EXIT
echo "1 passed, 0 failed"
