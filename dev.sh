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
  xvfb xauth xdotool xclip x11-utils imagemagick
  clang libclang-rt-14-dev
  appstream desktop-file-utils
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

build() {
  local options=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
  [[ ${CI:-} == true ]] && options+=(-DDUNMERE_WERROR=ON)
  cmake -S . -B build "${options[@]}" >/dev/null
  cmake --build build
}

case "${1:-}" in
  run)
    install_missing
    build
    echo "The desktop window is not built yet; starting the command-line converter (mm to mil) instead."
    exec build/bin/dunmere-convert mm2mil
    ;;
  test)
    install_missing
    build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
