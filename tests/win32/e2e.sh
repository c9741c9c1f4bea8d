#!/usr/bin/env bash
# dunmere.exe under wine in a real X server with a window manager, driven
# by real X input (xdotool keys and clicks); what came of it is read by
# tests/win32/probe.cpp, a Windows program on the same desktop. Run it
# under tools/with-xvfb.sh with WINEPREFIX set:
# The places, the tab ring and the arrow path it expects come from the
# window description (tools/window_layout.cpp):
#   tools/with-xvfb.sh tests/win32/e2e.sh PROGRAM.exe PROBE.exe WINDOW_LAYOUT.exe \
#     FIELD_SCENARIOS.exe SCENARIOS_TABLE
set -euo pipefail
program=$1
probe_exe=$2
layout_exe=$3
scenarios_exe=$4
scenarios_table=$5
for tool in wine openbox xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
[[ -n ${WINEPREFIX:-} ]] || { echo "WINEPREFIX is not set"; exit 2; }
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
# The raster fonts of the definition's face, which Debian's wine does not
# put into a new prefix.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true

fail() { echo "FAILED: $*" >&2; exit 1; }
here=$(dirname "$0")
# shellcheck source=../support/wait.sh
. "$here/../support/wait.sh"
# shellcheck source=wine_session.sh
. "$here/wine_session.sh"
work=$(mktemp -d)
pid=
start_wine_session
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
set_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
trap 'kill $pid $wm 2>/dev/null || true; remove_wine_prefix; rm -rf "$work"' EXIT

probe() { wine_answer "$probe_exe" "$@"; }
# The window as the description lays it out: `layout [DPI TEXT_HEIGHT FIELD_HEIGHT]`,
# each once (a program started under wine takes its time).
layout() {
  local kept="$work/layout ${*:-96}"
  [[ -s $kept ]] || wine_answer "$layout_exe" "$@" >"$kept"
  cat "$kept"
}
layout_controls() { layout "$@" | grep -Ev '^(window|extent|tab|arrows) '; }
# The names on a line of the layout (tab, arrows) from the one after FROM on, round the ring.
ring_after() {
  layout | awk -v line="$1" -v from="$2" '$1 == line {
    for (i = 2; i <= NF; i++) if ($i == from) start = i
    for (k = 1; k < NF; k++) printf "%s ", $((start - 2 + k) % (NF - 1) + 2)
  }'
}

# Waits until the probe's answer to COMMAND is EXPECTED (the program and
# wine take a moment to act on the input).
expect() {
  local what=$1 expected=$2 answer="" end=$((SECONDS + patience))
  # shellcheck disable=SC2086 # a command and its arguments
  until answer=$(probe $what 2>&1) && [[ $answer == "$expected" ]]; do
    ((SECONDS < end)) || fail "waited $patience s for the probe's $what to be '$expected'; it is '$answer'"
    sleep 0.2
  done
}

# The tips that show, as the probe sees them come and go (a line each time
# the tip that shows changes); a tip expected is looked for among those
# seen since the last tip expected, as well as in the one that shows now,
# so that a tip shown for its few seconds between two looks still counts.
wine "$probe_exe" tips >"$work/tips" 2>/dev/null &
tips_seen=0
tips() { tr -d '\r' <"$work/tips"; }
tip_now() { tips | tail -n 1; }
tip_since() { tips | tail -n +"$((tips_seen + 1))" | grep -qxF -- "$1"; }
# expect_tip TEXT: TEXT shows, or showed since the last tip expected; for
# none, no tip shows now.
expect_tip() {
  local expected=$1
  if [[ $expected == none ]]; then
    wait_until "no tip (it shows '$(tip_now)')" eval '[[ $(tip_now) == none ]]' || exit 1
  else
    wait_until "the tip '$expected' (the tips seen: $(tips | tail -n +"$((tips_seen + 1))" | paste -sd '|'))" \
      eval '[[ $(tip_now) == "$expected" ]] || tip_since "$expected"' || exit 1
  fi
  tips_seen=$(tips | wc -l)
}

# Whether the probe answers COMMAND at all (a window of that kind shows).
shows() { probe "$@" >/dev/null 2>&1; }
gone() { ! shows "$@"; }

# start [PROGRAM]: starts the program (or a copy by another name) and
# waits for its main window to show and take the keyboard focus.
start() {
  wine "${1:-$program}" &
  pid=$!
  wait_until "the main window of ${1:-$program} to show" shows window || exit 1
  window=$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Dunmere$' | head -n 1)
  [[ -n $window ]] || fail "waited $patience s for X to show the window titled Dunmere"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  expect focus Edit1
}

# ended HOW: the program ends by HOW with exit code 0.
ended() {
  local status=0
  wait_for_exit "$pid" "the program to end ($1)" || exit 1
  wait "$pid" || status=$?
  pid=
  [[ $status -eq 0 ]] || fail "exit code $status after $1"
}

keys() { xdotool key --clearmodifiers "$@"; sleep 0.2; }

texts() { printf '%s\n' "$@"; }

# The small icon of title bars is the pixel art drawn for its size.
art=$(sed -n 's/^"\([.#b]\{16\}\)".*/\1/p' "$here/../../window/dunmere-16.xpm")
[[ $(probe smallicon "$(winepath -w "$program")") == "$art" ]] ||
  fail "the small icon is not the 16 x 16 art:
$(probe smallicon "$(winepath -w "$program")")"

set_dpi 96
start
# The designed place and outer size, the texts of the definition, the
# first focus on Edit1 with its text selected: typing replaces it.
designed_frame=$(layout | awk '$1 == "window" {print $2, $3, $4, $5}')
read -r outer_left outer_top outer_width outer_height _ <<<"$(probe window)"
[[ "$outer_left $outer_top $outer_width $outer_height" == "$designed_frame" ]] ||
  fail "the window's frame is $(probe window)"
[[ $(probe window) != *scroll* ]] || fail "scroll bars at the designed size: $(probe window)"
# At 96 dpi every control stands as the definition places it, the labels
# inside their group boxes.
designed=$(layout_controls)
[[ $(wc -l <<<"$designed") -eq 14 ]] || fail "no layout from $layout_exe"
[[ $(probe controls) == "$designed" ]] || fail "at 96 dpi the controls stand at
$(probe controls)"
expect texts "$(texts 1 39.37 10 0.254)"
# Each field has an accessible name of its own.
expect names "$(texts 'Edit1 millimetres to convert' 'Edit2 result in mils' \
  'Edit3 mils to convert' 'Edit4 result in millimetres')"
xdotool type --delay 40 '25.4'
# A screen reader hears the result: its field is a live region that says it changed.
# (Its lines as they come: no pipe that holds them back.)
wine "$probe_exe" liveregion >"$work/live" 2>&1 &
listener=$!
wait_until "the probe to listen for live regions" grep -q listening "$work/live"
keys Tab Tab Return
expect texts "$(texts 25.4 1000 10 0.254)"
expect focus Button1
wait "$listener"
[[ $(tail -n 1 "$work/live" | tr -d '\r') == Edit2 ]] || fail "no live region said the result: $(cat "$work/live")"

# A click in a field puts the caret there and selects nothing; a click on
# a button presses it.
click() { xdotool mousemove $(probe centre "$1") click 1; sleep 0.2; }
click Edit3
xdotool type --delay 40 '0'
click Button3
expect texts "$(texts 25.4 1000 100 2.54)"
expect focus Button3
# The output fields take typing as the input fields do.
for field in Edit3:10 Edit4:0.254; do
  click "${field%%:*}"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 40 "${field#*:}"
done
click Button1
expect texts "$(texts 25.4 1000 10 0.254)"
expect focus Button1

# The tab ring, forward all round and back; the arrow keys along the
# window's own controls, group boxes included.
ring=$(ring_after tab Button1)
[[ $(wc -w <<<"$ring") -eq 8 ]] || fail "no tab ring from $layout_exe"
for next in $ring; do
  keys Tab
  expect focus "$next"
done
read -ra forward <<<"$ring"
for ((i = ${#forward[@]} - 2; i >= 0; i--)); do
  keys shift+Tab
  expect focus "${forward[i]}"
done
keys shift+Tab
expect focus Button1
read -ra path <<<"$(ring_after arrows Button1)"
keys Right
expect focus "${path[0]}"
keys Right
expect focus "${path[1]}"
keys Left Left
expect focus Button1
keys Tab Tab
expect focus Edit3

# Enter and Escape in a field start nothing; Space presses a focused button.
xdotool type --delay 40 '100'
keys Return Escape
expect texts "$(texts 25.4 1000 100 0.254)"
# Only Enter alone presses a focused button, and Tab with Ctrl moves nothing:
# Right, sent last, is seen once they have all been handled.
keys Tab Tab
expect focus Button3
keys shift+Return ctrl+Return ctrl+Tab ctrl+shift+Tab Right
expect focus GroupBox2
expect texts "$(texts 25.4 1000 100 0.254)"
keys Left
expect focus Button3
keys space
expect texts "$(texts 25.4 1000 100 2.54)"

# The table of field scenarios, driven by real keys, clicks, pastes from X
# and drops from another program.
# The table as its one reader reads it (tools/field_scenarios): a line a
# step, its text as printf escapes, a clipboard's lengths as a Windows
# program may see them.
run_field_scenarios() {
  local number verb words text lengths table
  table=$(winepath -w "$scenarios_table" | tr -d '\r')
  wine_answer "$scenarios_exe" --shell "$table" >"$work/scenarios" || fail "cannot read the scenarios"
  while IFS=$'\x1f' read -r number verb words text lengths; do
    local bytes
    bytes=$(printf "$text")
    local -a names
    read -ra names <<<"$words"
    case $verb in
      scenario) echo "scenario: $words" ;;
      set) probe settext "${names[0]}" "$bytes" >/dev/null ;;
      click) click "${names[0]}" ;;
      key) keys "${names[@]}" ;;
      type) xdotool type --delay 40 "$bytes"; sleep 0.2 ;;
      clipboard)
        # Emptied first, so that no text of the same length is taken for this one.
        printf '' | xclip -selection clipboard
        expect clipboard 0
        printf "$text" | xclip -selection clipboard
        wait_until "Windows programs to see the clipboard of line $number" \
          eval '[[ " $lengths " == *" $(probe clipboard) "* ]]' || fail "line $number: clipboard"
        ;;
      drop) probe drop "${names[0]}" "${names[1]}" "$bytes" >/dev/null ;;
      text) expect "text ${names[0]}" "$bytes" ;;
      selection) expect "selection ${names[0]}" "${names[1]} ${names[2]}" ;;
      first) expect "firstshown ${names[0]}" "${names[1]}" ;;
      focus) expect focus "${names[0]}" ;;
      tip) expect_tip "$bytes" ;;
      # (seen before the tip's own time, 5 s, would hide it)
      notip) patience=2 expect_tip none ;;
      *) fail "line $number of the scenarios: no step $verb" ;;
    esac
  done <"$work/scenarios"
}
run_field_scenarios
# An input method's text that would make a field too long is refused whole,
# with the tip, where the control would take what fits of it.
head -c 32765 /dev/zero | tr '\0' 7 | xclip -selection clipboard
expect clipboard 32765
click Edit3
keys ctrl+a ctrl+v
length_of() { probe text "$1" | tr -d '\n' | wc -c; }
wait_until "the long paste" eval '[[ $(length_of Edit3) -eq 32765 ]]' || exit 1
probe compose 123 >/dev/null || fail "composition hook"
expect_tip "Not taken: a field holds at most 32767 characters."
[[ $(length_of Edit3) -eq 32765 ]] || fail "a composition past the limit went in: $(length_of Edit3) characters"
probe compose 12 >/dev/null || fail "composition hook"
wait_until "a composition that fits" eval '[[ $(length_of Edit3) -eq 32767 ]]' || exit 1
# Back to the texts and the focus that the steps below begin with.
for field in Edit1:2.54 Edit2:1000 Edit3:100 Edit4:2.54; do probe settext "${field%%:*}" "${field#*:}"; done
click Edit1
expect focus Edit1

# The decimal separator changed in the user's settings applies to the next
# conversion, announced by the settings broadcast or by "TaskbarCreated".
probe separator , >/dev/null || fail "separator hook"
probe settingchange
keys Tab Tab Return
expect texts "$(texts 2.54 'false input' 100 2.54)"
probe separator . >/dev/null
probe taskbarcreated
keys Return
expect texts "$(texts 2.54 100 100 2.54)"

# A number wider than its field shows its whole text on hovering and on
# focusing the field (and a text that fits, none); a double-click selects
# the field's whole text, not the word under the pointer.
keys shift+Tab shift+Tab
expect focus Edit1
keys ctrl+a
xdotool type --delay 40 '123456789012345678'
keys Tab Tab Return
expect texts "$(texts 123456789012345678 4.86050350442306E18 100 2.54)"
xdotool mousemove $(probe centre Edit2)
expect_tip 4.86050350442306E18
xdotool mousemove $(probe centre Edit3)
expect_tip none
keys shift+Tab
expect focus Edit2
expect_tip 4.86050350442306E18
keys Tab
expect_tip none
# Left, the field shows the number from its first digit, not where taking
# the focus (its whole text selected) scrolled it.
expect "firstshown Edit2" 0
xdotool mousemove $(probe centre Edit2) click --repeat 2 --delay 80 1
expect "selection Edit2" "0 19"
keys shift+Tab ctrl+a
xdotool type --delay 40 'x'
keys Tab Tab Return
expect texts "$(texts x 'false input' 100 2.54)"
xdotool mousemove $(probe centre Edit2) click --repeat 2 --delay 80 1
expect "selection Edit2" "0 11"
keys shift+Tab ctrl+a
xdotool type --delay 40 '2.54'
keys Tab Tab Return
expect texts "$(texts 2.54 100 100 2.54)"

# A field shows the number it holds: a short number typed over one just
# longer than the field (wine's edit control kept it scrolled by one
# character) shows from its beginning.
click Edit1
keys ctrl+a
digits=
until [[ $(probe firstshown Edit1) -gt 0 ]]; do
  ((${#digits} < 40)) || fail "Edit1 shows 40 digits whole"
  xdotool type 7
  digits+=7
  expect texts "$(texts "$digits" 100 100 2.54)"
done
keys Tab
click Edit1
keys ctrl+a
xdotool type --delay 40 '5123'
expect texts "$(texts 5123 100 100 2.54)"
expect "firstshown Edit1" 0
keys ctrl+a
xdotool type --delay 40 '2.54'
keys Tab Tab
expect focus Button1

# The about box: modal, centred, the fixed text; Escape closes it and the
# focus is back on "about".
keys Right Right
expect focus Button2
keys Return
expect box "$(texts Information '(icon)' OK 'Small tool for PCB calculation by Holbrath, v 0.1.' centred)"
[[ $(probe window) == *disabled* ]] || fail "the main window takes input while the about box is open"
keys Escape
wait_until "the message box to close" gone box || exit 1
expect focus Button2

# A failure that escapes a handler shows in an error box captioned with the
# application title; the program goes on.
probe fail >/dev/null || fail "failure hook"
keys Return
expect box "$(texts dunmere_test_hooks '(icon)' OK 'A failure made by a test' centred)"
# The box's button is at least the standard 75 x 25 (at 96 dpi), as in the other windows.
read -r _ _ button_width button_height _ <<<"$(probe boxsizes)"
((button_width >= 75 && button_height >= 25)) || fail "the box's button is $button_width x $button_height"
keys Return
wait_until "the message box to close" gone box || exit 1
# A long message wraps at half the screen's width, as in the other windows.
probe fail "$(printf 'A failure with a long message, %.0s' {1..12})" >/dev/null || fail "failure hook"
keys Return
wait_until "the error box" shows box || exit 1
read -r text_width text_height _ _ screen_width <<<"$(probe boxsizes)"
((text_width <= screen_width / 2 && text_width >= screen_width / 3 && text_height > 30)) ||
  fail "the long message stands $text_width x $text_height on a screen $screen_width wide"
keys Return
wait_until "the message box to close" gone box || exit 1
keys Left Left Return
expect focus Button1
expect texts "$(texts 2.54 100 100 2.54)"

# Scroll bars when the window is smaller than its controls.
xdotool windowsize --sync "$window" 300 150 2>/dev/null || true
scroll_bars() { [[ $(probe window) == *hscroll*vscroll* ]]; }
wait_until "scroll bars in a small window ($(probe window))" scroll_bars || exit 1

# "ciao" by Space ends the program with 0.
keys Tab Tab Tab Tab Tab
expect focus Button4
keys space
ended '"ciao"'

# Alt+F4, WM_CLOSE from outside and the end of the session end it with 0 too.
start
keys alt+F4
ended Alt+F4
start
probe close
ended "WM_CLOSE from another program"
start
probe menuclose
ended '"Close" in the window menu'
start
probe endsession || fail "the end of the session"
ended "the end of the session"
# An about box open then closes first, as by its close box.
start
xdotool mousemove $(probe centre Button2) click 1
wait_until "the about box to show" shows box || exit 1
probe endsession || fail "the end of the session over the about box"
ended "the end of the session over the about box"

# The scaling rule at 120, 144 and 192 dpi, as the window description lays
# the window out on a screen where "0" in the window font (−14, −17 and −22
# pixels) is 16, 20 and 25 pixels high: the raster face of the definition
# at 120 and 144 dpi, which has sizes near them, and the scalable face in
# its place at 192 (under wine, its stand-in Liberation Sans); of a label,
# whose size follows its caption, only the place; a field as high as its
# font makes it. The window's own place and outer size stay.
text_height_at_120=16 text_height_at_144=20 text_height_at_192=25
for dpi in 120 144 192; do
  set_dpi "$dpi"
  start
  read -r outer_left outer_top outer_width outer_height _ <<<"$(probe window)"
  [[ "$outer_left $outer_top $outer_width $outer_height" == "$designed_frame" ]] ||
    fail "at $dpi dpi the window's frame is $(probe window)"
  controls=$(probe controls)
  field_height=$(awk '$1 == "Edit1" {print $5}' <<<"$controls")
  controls=$(awk '/^Label/ {print $1, $2, $3; next} {print}' <<<"$controls")
  text_height=text_height_at_$dpi
  expected=$(layout_controls "$dpi" "${!text_height}" "$field_height" |
    awk '/^Label/ {print $1, $2, $3; next} {print}')
  [[ $controls == "$expected" ]] ||
    fail "at $dpi dpi the controls stand at
$controls"
  # The window keeps its outer size, so its contents scroll: a control that
  # takes the focus shows whole, and the wheel scrolls.
  for control in $(ring_after tab Edit1); do
    keys Tab
    expect focus "$control"
    expect "shown $control" whole
  done
  keys Tab
  read -r _ top <<<"$(probe place GroupBox1)"
  xdotool mousemove $(probe centre Edit2) click 5
  scrolled_down() { read -r _ now <<<"$(probe place GroupBox1)"; ((now < top)); }
  wait_until "the wheel to scroll the window at $dpi dpi" scrolled_down || exit 1
  # A click on a field or a conversion button that shows only in part
  # scrolls it into view too.
  cut=
  for control in Edit1 Edit2 Edit3 Edit4 Button1 Button3; do
    read -r state x y <<<"$(probe shown "$control")"
    if [[ $state == cut ]]; then
      cut=$control
      break
    fi
  done
  [[ -n $cut ]] || fail "at $dpi dpi no field or conversion button shows in part"
  xdotool mousemove "$x" "$y" click 1
  expect "shown $cut" whole
  probe close
  ended "a close at $dpi dpi"
done
set_dpi 96

# Started maximised (the show mode that "start /max" gives), the window
# opens maximised.
wine start /max "$(winepath -w "$program")"
maximised() { [[ $(probe window 2>/dev/null) == *maximised* ]]; }
wait_until "the main window to show maximised" maximised || exit 1
probe close
wait_until "the main window to close" gone window || exit 1

# Started minimised without activation, only the taskbar entry shows,
# until the user restores it there; the minimise box shrinks the whole
# application to it again.
wine start /min "$(winepath -w "$program")"
expect application "minimised, main window hidden"
probe restore
expect application "normal, main window shown"
probe minimise
expect application "minimised, main window hidden"
probe restore
expect application "normal, main window shown"
probe close
wait_until "the main window to close" gone window || exit 1

# The application title comes from the program file's name.
cp "$program" "$work/LENGTHS.EXE"
start "$work/LENGTHS.EXE"
expect title Lengths
probe close
ended "a close"

# The form keeps the desktop's inactive-title-text colour, also where that
# is black or white, and its captions stay legible on it.
colours='HKCU\Control Panel\Colors'
saved=$(wine_answer reg query "$colours" /v InactiveTitleText | awk '$1 == "InactiveTitleText" {print $3, $4, $5}')
for colour in "0 0 0" "255 255 255"; do
  wine reg add "$colours" /v InactiveTitleText /t REG_SZ /d "$colour" /f >/dev/null 2>&1
  start
  for control in Label1 Label2 Label3 Label4 GroupBox1 GroupBox2; do
    legible() { awk -v ratio="$(probe contrast "$1")" 'BEGIN {exit !(ratio >= 4.5)}'; }
    wait_until "$control to be legible on the colour $colour (contrast $(probe contrast "$control"))" \
      legible "$control" || exit 1
  done
  probe close
  ended "a close"
done
wine reg add "$colours" /v InactiveTitleText /t REG_SZ /d "${saved:-0 0 0}" /f >/dev/null 2>&1

# The start texts are written with the user's decimal separator, as results are.
international='HKCU\Control Panel\International'
wine reg add "$international" /v sDecimal /t REG_SZ /d , /f >/dev/null 2>&1
start
expect texts "$(texts 1 39,37 10 0,254)"
probe close
ended "a close"
wine reg add "$international" /v sDecimal /t REG_SZ /d . /f >/dev/null 2>&1

# Activated through the application's window, as a taskbar activates the
# program, the main window takes the activation: typing reaches its field.
start
probe activate
expect active TForm1
expect focus Edit1
xdotool type --delay 40 '7'
expect texts "$(texts 7 39.37 10 0.254)"
probe close
ended "a close"

# Without a display the program says so and ends with 2, without waiting
# (in a wine session without a display, as a program started so makes).
end_wine_session
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout "$patience" bash -c '. "$1"; shift; wine_answer "$@"' \
  bash "$here/wine_session.sh" "$program") || status=$?
[[ $status -eq 2 && $message == *"the window cannot be created"* ]] ||
  fail "without a display: exit code $status, '$message'"

echo "passed"
