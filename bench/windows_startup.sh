#!/usr/bin/env bash
# Start-up time and peak working set of dunmere.exe under wine, against its
# true peer (the same controls from a dialog template, with the same fonts
# and manifest) and a minimal Win32 window that shows one line, in a virtual
# X server. After ./dev.sh test windows (or the cross build of the README):
#   bench/windows_startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-x86_64-w64-mingw32
export WINEPREFIX=$PWD/$build/wine WINEDEBUG=-all
echo "sizes: dunmere.exe $(stat -c %s $build/bin/dunmere.exe) bytes (stripped)," \
  "installer $(stat -c %s $build/dunmere-*-setup.exe) bytes"
exec tools/with-xvfb.sh wine $build/bin/win32_startup_bench.exe $build/bin/dunmere.exe \
  $build/bin/win32_dialog_window.exe $build/bin/win32_minimal_window.exe "${1:-15}"
