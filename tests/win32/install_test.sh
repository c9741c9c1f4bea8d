#!/usr/bin/env bash
# The Windows installer under wine: a silent install for the current user
# puts both programs, the Start-menu shortcut, the uninstaller and the
# entry of Apps & Features in place, and the installed program converts; a
# silent uninstall takes all of it away again. WINEPREFIX must be set.
#   tests/win32/install_test.sh SETUP.exe
set -euo pipefail
setup=$1
command -v wine >/dev/null || { echo "wine is not installed: skipped"; exit 77; }
[[ -n ${WINEPREFIX:-} ]] || { echo "WINEPREFIX is not set"; exit 2; }
# No .desktop files or menu entries for the Linux desktop from the installer.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d

fail() { echo "FAILED: $*" >&2; exit 1; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dunmere'
value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name {$1 = $2 = ""; sub(/^ +/, ""); print}'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# A clean start, whatever an earlier run left.
wine reg delete "$key" /f >/dev/null 2>&1 || true
windows_variable() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
rm -rf "$(unix_path "$(windows_variable LOCALAPPDATA)\\Programs\\Dunmere")"

wine "$setup" /S || fail "the silent install ended with $?"
location=$(value InstallLocation)
[[ -n $location ]] || fail "no entry in Apps & Features"
[[ $(value DisplayName) == Dunmere ]] || fail "display name '$(value DisplayName)'"
[[ $(value DisplayVersion) =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "display version '$(value DisplayVersion)'"
[[ $(value QuietUninstallString) == *uninstall.exe*/S ]] || fail "no quiet uninstall"
dir=$(unix_path "$location")
for file in dunmere.exe dunmere-convert.exe uninstall.exe; do
  [[ -f $dir/$file ]] || fail "$file is not installed in $dir"
done
menu=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
[[ -f $menu/Dunmere.lnk ]] || fail "no Start-menu shortcut in $menu"
answer=$(wine "$dir/dunmere-convert.exe" --decimal-separator . mm2mil 25.4 | tr -d '\r')
[[ $answer == 1000 ]] || fail "the installed converter answers '$answer'"

# The uninstaller runs a copy of itself and returns at once: wait for the
# folder to go.
wine "$dir/uninstall.exe" /S || fail "the silent uninstall ended with $?"
for _ in $(seq 100); do [[ -e $dir ]] || break; sleep 0.2; done
[[ ! -e $dir ]] || fail "left behind: $(ls "$dir")"
[[ ! -e $menu/Dunmere.lnk ]] || fail "the Start-menu shortcut is left behind"
[[ -z $(value DisplayName) ]] || fail "the entry in Apps & Features is left behind"
echo "passed"
