#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack from the build,
# installed with apt, its converter run, its window shown under Xvfb, its
# desktop entry, metainfo and icon where launchers and software centres look;
# then removed, leaving nothing behind. It installs into this machine, so it
# runs only as root with apt (CI's throw-away machine), else it is skipped.
#   tests/packaging/package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "$*: skipped"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || skip "not root"
for tool in apt-get dpkg cpack desktop-file-validate appstreamcli Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if dpkg-query -W -f='${Status}' dunmere 2>/dev/null | grep -q 'install ok installed'; then
  skip "a dunmere package is installed already; not replaced by a test"
fi

work=$(mktemp -d)
cleanup() {
  dpkg-query -W dunmere >/dev/null 2>&1 && apt-get purge -y -qq dunmere >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null) || fail "cpack"
package=$(ls "$work"/dunmere_*_*.deb)
[[ -f $package ]] || fail "no package dunmere_<version>_<arch>.deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >/dev/null || fail "apt-get install"
files=$(dpkg -L dunmere)

[[ $(/usr/bin/dunmere-convert mm2mil 25.4) == 1000 ]] || fail "the packaged converter"
desktop-file-validate /usr/share/applications/dunmere.desktop || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/org.dunmere.Dunmere.metainfo.xml || fail "metainfo"
for size in 32x32 128x128; do
  [[ -s /usr/share/icons/hicolor/$size/apps/dunmere.png ]] || fail "no $size icon in the hicolor theme"
done
for page in dunmere dunmere-convert; do
  [[ -s /usr/share/man/man1/$page.1.gz ]] || fail "no manual page $page(1)"
done
[[ -s /usr/share/bash-completion/completions/dunmere-convert ]] || fail "no bash completion"

# The packaged window shows, titled Dunmere, and ends with 0 on a log-off.
"$here/../../tools/with-xvfb.sh" bash -c '
  /usr/bin/dunmere & pid=$!
  timeout 120 xdotool search --sync --onlyvisible --name "^Dunmere$" >/dev/null || exit 1
  kill -TERM $pid; wait $pid' || fail "the packaged program did not show its window or end with 0"

apt-get purge -y -qq dunmere >/dev/null || fail "apt-get purge"
while read -r file; do
  [[ -d $file || ! -e $file ]] || fail "$file is left behind"
done <<<"$files"
echo "1 passed, 0 failed"
