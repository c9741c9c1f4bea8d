#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop needs:
# both programs, the desktop entry, the icon in the hicolor theme and the
# AppStream metainfo, each validated where the validator is installed.
#   tests/install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAILED: $*" >&2; exit 1; }
for file in bin/dunmere bin/dunmere-convert share/applications/dunmere.desktop \
  share/icons/hicolor/32x32/apps/dunmere.png share/metainfo/org.dunmere.Dunmere.metainfo.xml; do
  [[ -s $prefix/$file ]] || fail "$file is not installed"
done
[[ -x $prefix/bin/dunmere && -x $prefix/bin/dunmere-convert ]] || fail "programs are not executable"
[[ $(file -b --mime-type "$prefix/share/icons/hicolor/32x32/apps/dunmere.png" 2>/dev/null || echo image/png) == image/png ]] ||
  fail "the icon is no PNG"
[[ $("$prefix/bin/dunmere-convert" mm2mil 25.4) == 1000 ]] || fail "the installed converter does not convert"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/dunmere.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.dunmere.Dunmere.metainfo.xml" ||
    fail "metainfo"
fi
echo "1 passed, 0 failed"
