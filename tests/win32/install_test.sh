#!/usr/bin/env bash
# The Windows installer under wine: a silent install for the current user
# puts both programs, the Start-menu shortcut, the uninstaller and the
# entry of Apps & Features in place, and the installed program converts; the
# registered quiet uninstall takes all of it away again, the folder that
# Setup made for it included, leaves nothing in %TEMP%, and its exit status
# is its outcome. One Setup or uninstaller runs at a time. Over a running Dunmere, both
# close it first (with a window, they ask), and both fail with status 2,
# leaving everything as it was, when its program file or the converter's
# stays in use. Run it
# under tools/with-xvfb.sh with WINEPREFIX set:
#   tests/win32/install_test.sh SETUP.exe PROBE.exe
set -euo pipefail
setup=$1
probe_exe=$2
command -v wine >/dev/null || { echo "wine is not installed: skipped"; exit 77; }
[[ -n ${WINEPREFIX:-} ]] || { echo "WINEPREFIX is not set"; exit 2; }
# No .desktop files or menu entries for the Linux desktop from the installer.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
here=$(dirname "$0")
# shellcheck source=../support/wait.sh
. "$here/../support/wait.sh"
# shellcheck source=wine_session.sh
. "$here/wine_session.sh"
start_wine_session
pids=()
work=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; remove_wine_prefix; rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dunmere'
value() { wine_answer reg query "$key" /v "$1" | awk -v name="$1" '$1 == name {$1 = $2 = ""; sub(/^ +/, ""); print}'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# A clean start, whatever an earlier run left.
wine reg delete "$key" /f >/dev/null 2>&1 || true
windows_variable() { wine_answer cmd /c echo "%$1%"; }
programs=$(unix_path "$(windows_variable LOCALAPPDATA)\\Programs")
rm -rf "$programs/Dunmere"
rmdir "$programs" 2>/dev/null || true  # so that Setup makes it
temp=$(unix_path "$(windows_variable TEMP)")
temp_before=$(ls -A "$temp" 2>/dev/null | grep -c . || true)

wine "$setup" /S || fail "the silent install ended with $?"
location=$(value InstallLocation)
[[ -n $location ]] || fail "no entry in Apps & Features"
[[ $(value DisplayName) == Dunmere ]] || fail "display name '$(value DisplayName)'"
[[ $(value DisplayVersion) =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "display version '$(value DisplayVersion)'"
[[ $(value QuietUninstallString) == "\"$location\\uninstall.exe\" /S _?=$location" ]] ||
  fail "the quiet uninstall '$(value QuietUninstallString)' does not run in place"
dir=$(unix_path "$location")
for file in dunmere.exe dunmere-convert.exe uninstall.exe; do
  [[ -f $dir/$file ]] || fail "$file is not installed in $dir"
done
# The size in Apps & Features is the folder's, the uninstaller's included.
size=$(( $(cat "$dir"/* | wc -c) / 1024 ))
[[ $(( $(value EstimatedSize) )) -eq $size ]] || fail "estimated size $(( $(value EstimatedSize) )) KB, not $size"
# The uninstall that Apps & Features offers a script, run as registered:
# its exit status is its outcome; what it says on standard error, its output.
quiet_uninstall() {
  local command program arguments
  command=$(value QuietUninstallString)
  program=${command#\"} program=${program%%\"*}
  arguments=${command#\"*\" }
  wine_said "$program" "${arguments%% _?=*}" "_?=${arguments#*_?=}"
}
menu=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
[[ -f $menu/Dunmere.lnk ]] || fail "no Start-menu shortcut in $menu"
answer=$(wine_answer "$dir/dunmere-convert.exe" --decimal-separator . mm2mil 25.4)
[[ $answer == 1000 ]] || fail "the installed converter answers '$answer'"

probe() { wine_answer "$probe_exe" "$@" 2>/dev/null; }
# Both program files say what they are and show the program icon.
version=$(probe version "$(winepath -w "$dir/dunmere-convert.exe")")
[[ $version == "Dunmere: millimetres and mils on the command line"$'\n'"$(value DisplayVersion)" ]] ||
  fail "the converter's version resource says '$version'"
[[ $(probe smallicon "$(winepath -w "$dir/dunmere-convert.exe")") == $(probe smallicon "$(winepath -w "$dir/dunmere.exe")") ]] ||
  fail "the converter does not carry the program icon"
shows() { probe "$@" >/dev/null; }
running() { wine "$dir/dunmere.exe" & pids+=($!); wait_until "the installed Dunmere to show" shows window; }
built=$(sha256sum <"$(dirname "$setup")/bin/dunmere.exe")
is_built() { [[ $(sha256sum <"$dir/dunmere.exe") == "$built" ]]; }
# Holds the installed program file open, as a program that reads it would.
held() {
  rm -f "$work/held"
  wine "$probe_exe" hold "$(winepath -w "$dir/dunmere.exe")" >"$work/held" & pids+=($!)
  wait_until "the program file to be held" grep -qs held "$work/held"
}
# Runs the installed converter as a script would, reading a pipe, and waits
# for its first answer: its program file is in use until its input ends.
converter_running() {
  rm -f "$work/in" "$work/out"
  mkfifo "$work/in"
  wine "$dir/dunmere-convert.exe" --decimal-separator . mm2mil <"$work/in" >"$work/out" & pids+=($!)
  exec 3>"$work/in"
  echo 25.4 >&3
  wait_until "the installed converter to answer" grep -qs 1000 "$work/out"
}
free() {
  exec 3>&-  # the converter's input ends
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
}
# What is installed: the files with their contents, the shortcut with its
# time, the entry in Apps & Features.
installed() {
  (cd "$dir" && sha256sum -- *)
  stat -c '%n %y' "$menu/Dunmere.lnk"
  wine_answer reg query "$key" | sort
}
# Marks what is installed as another version's, so that a run that changes
# any part of it shows.
make_stale() {
  for file in dunmere.exe dunmere-convert.exe uninstall.exe; do echo stale >>"$dir/$file"; done
  touch -d '2001-01-01 00:00' "$menu/Dunmere.lnk"
  wine reg add "$key" /v DisplayVersion /d 0.0.1 /f >/dev/null 2>&1
}
unchanged() {
  [[ $(installed) == "$1" ]] || fail "$2 changed what is installed:
$(diff <(echo "$1") <(installed))"
}

# Over a running Dunmere the silent install closes it and replaces it.
echo stale >>"$dir/dunmere.exe"
running
wine "$setup" /S || fail "the silent install over a running Dunmere ended with $?"
! shows window || fail "the running Dunmere was not closed"
is_built || fail "the silent install over a running Dunmere left the old program"
free

# With the program file held by another program, it fails and says so.
echo stale >>"$dir/dunmere.exe"
held
status=0
said=$(wine_said "$setup" /S) || status=$?
[[ $status -eq 2 && $said == *"in use"* ]] || fail "over a file in use: status $status, '$said'"
! is_built || fail "the file in use was replaced"
free

# with_window Setup|uninstaller SAYS KEY: runs Setup, or the uninstaller in
# place, with its window, through its pages to the step that changes
# things; waits for its box that SAYS, answers it with KEY and leaves the
# exit status in $status.
setup_shows() { [[ $(probe dialogs "Dunmere ") == *"$1"* ]]; }
with_window() {
  local who=$1 says=$2 key=$3 pid
  if [[ $who == Setup ]]; then
    wine "$setup" & pid=$!
    pids+=("$pid")
    wait_until "Setup's page of components" setup_shows "Choose Components" || exit 1
    xdotool key --clearmodifiers Return  # Next
    wait_until "Setup's page of the folder" setup_shows "Choose Install Location" || exit 1
    xdotool key --clearmodifiers Return  # Install
  else
    wine "$dir/uninstall.exe" "_?=$location" & pid=$!
    pids+=("$pid")
    wait_until "the uninstaller's page" setup_shows "Remove Dunmere" || exit 1
    xdotool key --clearmodifiers Return  # Uninstall
  fi
  wait_until "$who to say '$says'" setup_shows "$says" || exit 1
  xdotool key --clearmodifiers "$key"
  status=0
  wait "$pid" || status=$?
}

# With a window, Setup asks before it closes Dunmere; Cancel leaves it running.
running
with_window Setup "Dunmere is running. Setup closes it to go on." Escape
[[ $status -eq 2 ]] || fail "Setup cancelled over a running Dunmere ended with $status"
shows window || fail "Dunmere was closed though the user said no"
! is_built || fail "the program was replaced though the user said no"
probe close
free

# A program file in use fails the quiet uninstall, and leaves everything,
# the shortcut and the entry in Apps & Features among them.
held
status=0
quiet_uninstall >/dev/null || status=$?
[[ $status -eq 2 ]] || fail "the uninstall over a file in use ended with $status"
[[ -f $dir/dunmere.exe && -f $menu/Dunmere.lnk && -n $(value DisplayName) ]] ||
  fail "a failed uninstall took away part of Dunmere"
free

# With the converter running, Setup and the uninstaller, silent or with a
# window, fail with status 2 and say why, before they change anything.
make_stale
converter_running
before=$(installed)
status=0
said=$(wine_said "$setup" /S) || status=$?
[[ $status -eq 2 && $said == *"dunmere-convert.exe is in use"* ]] ||
  fail "Setup over a running converter: status $status, '$said'"
unchanged "$before" "the silent Setup over a running converter"
status=0
said=$(quiet_uninstall) || status=$?
[[ $status -eq 2 && $said == *"dunmere-convert.exe is in use"* ]] ||
  fail "the quiet uninstall over a running converter: status $status, '$said'"
unchanged "$before" "the silent uninstaller over a running converter"
with_window Setup "dunmere-convert.exe is in use" Return
[[ $status -eq 2 ]] || fail "Setup with a window over a running converter ended with $status"
unchanged "$before" "Setup with a window over a running converter"
with_window uninstaller "dunmere-convert.exe is in use" Return
[[ $status -eq 2 ]] || fail "the uninstaller with a window over a running converter ended with $status"
unchanged "$before" "the uninstaller with a window over a running converter"
free

# The uninstaller with a window asks, in its own name, before it closes
# Dunmere; Cancel leaves everything.
running
before=$(installed)
with_window uninstaller "Dunmere is running. The uninstaller closes it to go on." Escape
[[ $status -eq 2 ]] || fail "the uninstaller cancelled over a running Dunmere ended with $status"
shows window || fail "Dunmere was closed though the user said no"
unchanged "$before" "the uninstaller cancelled over a running Dunmere"
probe close
free

# While Setup runs, a second Setup and the uninstaller say so and end with
# 2, changing nothing.
before=$(installed)
wine "$setup" & first=$!
wait_until "Setup's page of components" setup_shows "Choose Components" || exit 1
status=0
said=$(wine_said "$setup" /S) || status=$?
[[ $status -eq 2 && $said == *"already running"* ]] || fail "a second Setup: status $status, '$said'"
status=0
said=$(quiet_uninstall) || status=$?
[[ $status -eq 2 && $said == *"already running"* ]] || fail "the uninstaller while Setup runs: status $status, '$said'"
unchanged "$before" "a second Setup"
xdotool key --clearmodifiers Escape  # Cancel: the first Setup ends as a user ends it
wait_for_exit "$first" "the first Setup to end"

# Over a running Dunmere it closes it and takes everything away.
running
quiet_uninstall || fail "the quiet uninstall ended with $?"
gone() { [[ ! -e $dir && ! -e $programs ]]; }
wait_until "the uninstaller to remove $dir and the folder Setup made" gone ||
  fail "left behind: $(ls -R "$programs")"
temp_after=$(ls -A "$temp" 2>/dev/null | grep -c . || true)
[[ $temp_after -le $temp_before ]] || fail "left in %TEMP%: $(ls -A "$temp")"
! shows window || fail "the running Dunmere was not closed"
[[ ! -e $menu/Dunmere.lnk ]] || fail "the Start-menu shortcut is left behind"
[[ -z $(value DisplayName) ]] || fail "the entry in Apps & Features is left behind"

# setup_into FOLDER: the silent Setup into FOLDER, as a command prompt runs
# it (/D= takes the rest of the command line, spaces and all, unquoted); what
# it says on standard error is its output.
setup_into() {
  (cd "$(dirname "$setup")" && LC_ALL=C.UTF-8 wine_said cmd /c "$(basename "$setup") /S /D=$1")
}
drive=$(unix_path 'C:\')
# Setup into a second folder moves the installation there: one copy and
# one entry, the first copy and the folder its Setup made gone.
wine "$setup" /S || fail "the silent install ended with $?"
first=$(unix_path "$(value InstallLocation)")
setup_into 'C:\Second\Dunmere' || fail "Setup into a second folder ended with $?"
[[ $(value InstallLocation) == 'C:\Second\Dunmere' ]] || fail "the entry names '$(value InstallLocation)'"
dir=$drive/Second/Dunmere
location='C:\Second\Dunmere'
[[ -f $dir/dunmere.exe && -f $dir/uninstall.exe ]] || fail "nothing installed in $dir"
[[ ! -e $first && ! -e $programs ]] || fail "the first copy stays: $(ls -R "$programs")"
# The uninstaller of another copy (one copied by hand) takes away its own
# files only: the installed copy's entry and shortcut stay.
cp -r "$dir" "$drive/Copied"
wine_said 'C:\Copied\uninstall.exe' /S '_?=C:\Copied' || fail "the copy's uninstaller ended with $?"
[[ $(value InstallLocation) == "$location" && -f $menu/Dunmere.lnk ]] ||
  fail "the copy's uninstaller took the installed copy's entry or shortcut"
[[ ! -e $drive/Copied/dunmere.exe ]] || fail "the copy's uninstaller left its programs"
# With a window, the uninstaller's own file and its folders go however
# long its last page stays open.
wine "$dir/uninstall.exe" "_?=$location" & pid=$!
pids+=("$pid")
wait_until "the uninstaller's page" setup_shows "Remove Dunmere" || exit 1
xdotool key --clearmodifiers Return  # Uninstall
wait_until "the uninstaller's last page" setup_shows "Uninstall was completed successfully" || exit 1
sleep 8  # longer than a removal that starts as the work ends would keep trying
xdotool key --clearmodifiers Return  # Close
wait "$pid" || fail "the uninstaller with a window ended with $?"
gone() { [[ ! -e $drive/Second && ! -e $drive/Copied ]]; }
wait_until "the uninstaller to remove its file and folders" gone || fail "left: $(ls -R "$drive/Second")"
[[ -z $(value DisplayName) ]] || fail "the entry in Apps & Features is left behind"

# A folder that cannot be made (its name ends in a space, which Windows
# takes away): Setup says so, not that a file is in use, and leaves no
# folder of its own.
status=0
said=$(setup_into 'C:\Apps \Dunmere') || status=$?
[[ $status -eq 2 && $said == *'C:\Apps \Dunmere'* && $said != *"in use"* ]] ||
  fail "into a folder that cannot be made: status $status, '$said'"
[[ ! -e "$drive/Apps " && ! -e $drive/Apps ]] || fail "a failed Setup left a folder: $(ls "$drive")"
[[ -z $(value DisplayName) ]] || fail "a failed Setup made an entry"

# Its silent messages keep every character of a folder's name.
folder='C:\Dunmère ✓\Dunmere'
setup_into "$folder" || fail "Setup into '$folder' ended with $?"
LC_ALL=C.UTF-8 wine "$probe_exe" hold "$folder\\uninstall.exe" >"$work/held" & pids+=($!)
wait_until "the uninstaller's file to be held" grep -qs held "$work/held"
status=0
said=$(setup_into "$folder") || status=$?
[[ $status -eq 2 && $said == *"$folder\\uninstall.exe is in use"* ]] ||
  fail "over a file in use in '$folder': status $status, '$said'"
free
LC_ALL=C.UTF-8 wine_said "$folder\\uninstall.exe" /S "_?=$folder" || fail "the uninstall of '$folder' ended with $?"
wait_until "the uninstaller to remove '$folder'" eval '[[ ! -e "$drive/Dunmère ✓" ]]' || exit 1
echo "passed"
