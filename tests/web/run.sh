#!/bin/sh
# Runs the page's tests in one browser engine (chromium, the default;
# firefox; webkit), or skips them (status 77) where that browser or the test
# modules (npm ci in tests/web) are missing. The commands print the window's
# layout (tools/window_layout) and the table of field scenarios as read
# (tools/field_scenarios).
#   tests/web/run.sh SITE LAYOUT-COMMAND SCENARIOS-COMMAND GOLDEN [ENGINE]
here=$(dirname "$0")
engine=${5:-chromium}
case $engine in
  chromium) needs="/usr/bin/chromium" module=playwright-core test=page_test.mjs ;;
  firefox) needs="/usr/bin/firefox-esr /usr/bin/Xvfb /usr/bin/xclip" module=puppeteer-core test=engines_test.mjs ;;
  webkit) needs="/usr/bin/WebKitWebDriver /usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser /usr/bin/Xvfb /usr/bin/xclip"
          module=puppeteer-core test=engines_test.mjs ;;
  *) echo "unknown engine $engine" >&2; exit 2 ;;
esac
for program in $needs; do
  [ -x "$program" ] || { echo "skipped: $program is not installed"; exit 77; }
done
[ -d "$here/node_modules/$module" ] || { echo "skipped: run npm ci in $here first"; exit 77; }
export DUNMERE_SITE="$1" DUNMERE_LAYOUT="$2" DUNMERE_SCENARIOS="$3" DUNMERE_GOLDEN="$4" DUNMERE_ENGINE="$engine"
[ "$engine" = chromium ] && exec node --test "$here/$test"
exec "$here/../../tools/with-xvfb.sh" node --test "$here/$test"
