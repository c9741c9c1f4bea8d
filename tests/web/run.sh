#!/bin/sh
# Runs the page's tests in Debian's chromium, or skips them (status 77)
# where chromium or the test modules (npm ci in tests/web) are missing.
#   tests/web/run.sh SITE LAYOUT-COMMAND GOLDEN
here=$(dirname "$0")
[ -x /usr/bin/chromium ] || { echo "skipped: /usr/bin/chromium is not installed"; exit 77; }
[ -d "$here/node_modules/playwright-core" ] || { echo "skipped: run npm ci in $here first"; exit 77; }
DUNMERE_SITE=$1 DUNMERE_LAYOUT=$2 DUNMERE_GOLDEN=$3 exec node --test "$here/page_test.mjs"
