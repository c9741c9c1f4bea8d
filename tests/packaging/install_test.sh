#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop needs:
# both programs, the desktop entry, the icon in the hicolor theme and the
# AppStream metainfo, each validated where the validator is installed.
# A missing tool skips the test (status 77); a failed check fails it.
#   tests/packaging/install_test.sh BUILD_DIR
set -euo pipefail
build=$1
# Every check needs its tool: without one the test is skipped, visibly.
for tool in file desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAILED: $*" >&2; exit 1; }
for file in bin/dunmere bin/dunmere-convert share/applications/dunmere.desktop \
  share/icons/hicolor/32x32/apps/dunmere.png share/metainfo/org.dunmere.Dunmere.metainfo.xml; do
  [[ -s $prefix/$file ]] || fail "$file is not installed"
done
[[ -x $prefix/bin/dunmere && -x $prefix/bin/dunmere-convert ]] || fail "programs are not executable"
[[ $(file -b --mime-type "$prefix/share/icons/hicolor/32x32/apps/dunmere.png") == image/png ]] ||
  fail "the icon is no PNG"
[[ $("$prefix/bin/dunmere-convert" mm2mil 25.4) == 1000 ]] || fail "the installed converter does not convert"

desktop-file-validate "$prefix/share/applications/dunmere.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.dunmere.Dunmere.metainfo.xml" ||
  fail "metainfo"
metainfo_version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
  "$prefix/share/metainfo/org.dunmere.Dunmere.metainfo.xml")
[[ $metainfo_version == $("$prefix/bin/dunmere-convert" --version | cut -d' ' -f2) ]] ||
  fail "the metainfo's release $metainfo_version is not the program's version"
echo "1 passed, 0 failed"
