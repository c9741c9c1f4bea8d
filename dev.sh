#!/usr/bin/env bash
# Sets up a Debian 12 machine for Dunmere (installing the Debian packages it
# needs when they are missing), builds it, then runs the program or the tests.
#
#   ./dev.sh run    build and start the program
#   ./dev.sh test   build and run the whole test suite through ctest
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth xdotool xclip x11-utils imagemagick file libx11-dev
  clang libclang-rt-14-dev
  appstream desktop-file-utils
  # The engine on other processors and on Windows: cross compilers, their
  # emulators, and the C library's locale sources for the tests without Qt.
  g++-aarch64-linux-gnu g++-s390x-linux-gnu g++-i686-linux-gnu g++-mingw-w64-x86-64-posix
  qemu-user-static wine wine64 locales
)

install_missing() {
  local missing=() package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  ((${#missing[@]} == 0)) && return 0
  local sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

# build DIR [CMAKE OPTION...]
build() {
  local dir=$1
  shift
  local options=(-G Ninja -DCMAKE_BUILD_TYPE=Release "$@")
  [[ ${CI:-} == true ]] && options+=(-DDUNMERE_WERROR=ON)
  cmake -S . -B "$dir" "${options[@]}" >/dev/null
  cmake --build "$dir"
}

jobs=$(nproc)

# cross_test TARGET: builds the engine, dunmere-convert and their tests with
# cmake/toolchains/TARGET.cmake into build-TARGET and runs them under the
# emulator that the toolchain file names.
cross_test() {
  local target=$1
  build "build-$target" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$target.cmake" \
    -DDUNMERE_GUI=OFF -DDUNMERE_BUILD_BENCH=OFF
  # wine keeps its Windows installation in a folder of the build's own,
  # made before the tests start, so that parallel tests do not race to make it.
  (
    export WINEPREFIX="$PWD/build-$target/wine" WINEDEBUG=-all
    if [[ $target == *mingw* && ! -d $WINEPREFIX/drive_c ]]; then
      wineboot --init >/dev/null 2>&1
      wineserver --wait
    fi
    ctest --test-dir "build-$target" --output-on-failure -j "$jobs"
  )
}

case "${1:-}" in
  run)
    install_missing
    build build
    if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
      exec build/bin/dunmere
    fi
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): starting Dunmere on a virtual X server for a screenshot."
    tools/with-xvfb.sh tools/screenshot.sh build/bin/dunmere build/dunmere-screenshot.png
    echo "$PWD/build/dunmere-screenshot.png"
    ;;
  test)
    install_missing
    echo "== The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer"
    build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNMERE_SANITIZE=ON -DDUNMERE_BUILD_BENCH=OFF
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp ctest --test-dir build-asan --output-on-failure -j "$jobs"
    if command -v clang++ >/dev/null; then
      echo "== Fuzzing the engine with libFuzzer, ${FUZZ_SECONDS:-30} seconds a target"
      CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNMERE_FUZZ=ON \
        -DFUZZ_SECONDS="${FUZZ_SECONDS:-30}"
      ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
    fi
    echo "== The engine and dunmere-convert on its plain 64-bit arithmetic (no unsigned __int128)"
    build build-no-int128 -DDUNMERE_GUI=OFF -DDUNMERE_BUILD_BENCH=OFF -DDUNMERE_NO_INT128=ON
    ctest --test-dir build-no-int128 --output-on-failure -j "$jobs"
    for target in aarch64-linux-gnu s390x-linux-gnu i686-linux-gnu x86_64-w64-mingw32; do
      echo "== The engine and dunmere-convert built for $target, tested under its emulator"
      cross_test "$target"
    done
    echo "== The whole suite"
    build build
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
