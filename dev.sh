#!/usr/bin/env bash
# Sets up a Debian 12 machine for Dunmere (installing the Debian packages it
# needs when they are missing), builds it, then runs the program or the tests.
#
#   ./dev.sh run       build and start the program
#   ./dev.sh run web   build the page and serve it on 127.0.0.1 (PORT, 8080)
#   ./dev.sh test      build and run the whole test suite through ctest
#   ./dev.sh test STAGE...   only these stages of it: asan fuzz no-int128
#                      aarch64 s390x i686 windows web release (no-int128
#                      is not among the whole suite's: the i686 build,
#                      which has no unsigned __int128, takes the same path)
#   ./dev.sh package   build and make the Debian package, checked by lintian,
#                      the Windows installer and portable zip, and the page's
#                      static site as a zip
set -euo pipefail
cd "$(dirname "$0")"

# What building and the whole suite need.
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  xvfb xauth xdotool xclip x11-utils imagemagick file libx11-dev openbox
  appstream desktop-file-utils strace
  qt6-wayland weston qt6-gtk-platformtheme
  dpkg-dev lintian groff-base
  python3-pyatspi at-spi2-core dbus
)
# Stages that are skipped, with a line that says so, where these are missing:
# fuzzing (clang), the engine on other processors and the programs on
# Windows (cross compilers, their emulators, the C library's locale
# sources), the Windows installer (NSIS), the command-line benchmark's
# peer (GNU units), and the page (emscripten, node with npm, esbuild,
# chromium; in the other two browser engines, firefox-esr and WebKitGTK's
# MiniBrowser with its WebDriver).
optional_packages=(
  clang libclang-rt-14-dev
  g++-aarch64-linux-gnu g++-s390x-linux-gnu g++-i686-linux-gnu g++-mingw-w64-x86-64-posix
  qemu-user-static wine wine64 locales units nsis
  emscripten nodejs esbuild chromium firefox-esr webkit2gtk-driver
)

# apt-get as root: directly, or through sudo with the environment it needs.
apt_get() {
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get "$@"
  elif command -v sudo >/dev/null; then
    sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"
  else
    return 1
  fi
}

missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      echo "$package"
  done
}

install_missing() {
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    # Not Debian: check for the tools themselves; CMake reports missing libraries.
    local tool absent=()
    for tool in cmake ninja c++; do command -v "$tool" >/dev/null || absent+=("$tool"); done
    if ((${#absent[@]} > 0)); then
      echo "dev.sh: missing ${absent[*]}: install CMake, Ninja and a C++20 compiler, with Qt 6 Widgets, GoogleTest and Google Benchmark, from your system's packages" >&2
      exit 1
    fi
    return 0
  fi
  local missing optional
  mapfile -t missing < <(missing_packages "${packages[@]}")
  mapfile -t optional < <(missing_packages "${optional_packages[@]}")
  ((${#missing[@]} + ${#optional[@]} == 0)) && return 0
  if ! apt_get update -qq; then
    if ((${#missing[@]} > 0)); then
      echo "dev.sh: missing Debian packages; as root, run: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    echo "Not installed (their stages are skipped): ${optional[*]}"
    return 0
  fi
  if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    apt_get install -y -qq "${missing[@]}" >/dev/null
  fi
  if ((${#optional[@]} > 0)); then
    echo "Installing: ${optional[*]}"
    apt_get install -y -qq "${optional[@]}" >/dev/null ||
      echo "Not all of them installed; the stages that need them are skipped"
  fi
}

# build DIR [CMAKE OPTION...]: configures and builds, then says how long it took.
build() {
  local dir=$1 start=$SECONDS
  shift
  local options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON "$@")
  [[ ${CI:-} == true ]] && options+=(-DDUNMERE_WERROR=ON)
  cmake -S . -B "$dir" "${options[@]}" >/dev/null
  cmake --build "$dir"
  echo "== $dir built in $((SECONDS - start)) s"
}

jobs=$(nproc)

# The page is built where emscripten is installed; emcc finds its own node
# modules there also under a node that is not Debian's.
# first_missing TOOL...: the first of the tools that is not installed.
first_missing() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || { echo "$tool"; return; }; done
}
build_web() {
  NODE_PATH=/usr/share/nodejs build build-web -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32-emscripten.cmake \
    -DDUNMERE_BUILD_BENCH=OFF "$@"
}

# run_ctest DIR [CTEST OPTION...]: a build's suite, then a line that names the
# tests it skipped, so that no stage ends green with a skip unsaid.
run_ctest() {
  local dir=$1 log status skipped
  shift
  log=$(mktemp)
  status=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" | tee "$log" || status=$?
  skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log" | paste -sd ' ' -)
  rm -f "$log"
  if [[ -n $skipped ]]; then
    echo "== $dir: $(wc -w <<<"$skipped") skipped: $skipped"
  fi
  return "$status"
}

# cross_test TARGET COMPILER EMULATOR: builds the engine, dunmere-convert and their
# tests with cmake/toolchains/TARGET.cmake into build-TARGET and runs them
# under the emulator that the toolchain file names.
cross_test() {
  local target=$1 tool
  for tool in "$2" "$3"; do
    if ! command -v "$tool" >/dev/null; then
      echo "== Skipped: the engine built for $target ($tool is not installed)"
      return 0
    fi
  done
  if [[ $target == *mingw* ]]; then
    echo "== dunmere.exe, dunmere-convert, the engine and the installer built for Windows, tested under wine"
  else
    echo "== The engine and dunmere-convert built for $target, tested under its emulator"
  fi
  # The Windows build has its window; the others, the engine and the converter.
  local front_end=none
  [[ $target == *mingw* ]] && front_end=win32
  build "build-$target" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$target.cmake" \
    -DDUNMERE_FRONT_END="$front_end" -DDUNMERE_BUILD_BENCH=OFF
  # wine keeps its Windows installation in a folder of the build's own,
  # made before the tests start, so that parallel tests do not race to make it.
  (
    export WINEPREFIX="$PWD/build-$target/wine" WINEDEBUG=-all
    if [[ $target == *mingw* && ! -d $WINEPREFIX/drive_c ]]; then
      wineboot --init >/dev/null 2>&1
      wineserver --wait
    fi
    run_ctest "build-$target"
  )
}

case "${1:-}" in
  run)
    install_missing
    if [[ ${2:-} == web ]]; then
      missing=$(first_missing emcc node esbuild)
      [[ -z $missing ]] || { echo "dev.sh: the page needs $missing (Debian's emscripten, nodejs and esbuild)" >&2; exit 1; }
      build_web -DBUILD_TESTING=OFF
      exec node web/serve.mjs build-web/web/site "${PORT:-8080}"
    fi
    build build
    if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
      exec build/bin/dunmere
    fi
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): starting Dunmere on a virtual X server for a screenshot."
    tools/with-xvfb.sh tools/screenshot.sh build/bin/dunmere build/dunmere-screenshot.png
    echo "$PWD/build/dunmere-screenshot.png"
    ;;
  test)
    shift
    stages=("$@")
    ((${#stages[@]} > 0)) || stages=(asan fuzz aarch64 s390x i686 windows web release)
    install_missing
    for stage in "${stages[@]}"; do
      stage_start=$SECONDS
      case $stage in
        asan)
          echo "== The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer"
          build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNMERE_SANITIZE=ON -DDUNMERE_BUILD_BENCH=OFF
          LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0 run_ctest build-asan
          ;;
        fuzz)
          if command -v clang++ >/dev/null; then
            echo "== Fuzzing the engine with libFuzzer, ${FUZZ_SECONDS:-20} seconds a target"
            CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNMERE_FUZZ=ON \
              -DFUZZ_SECONDS="${FUZZ_SECONDS:-20}"
            run_ctest build-fuzz
          else
            echo "== Skipped: fuzzing (clang++ is not installed)"
          fi
          ;;
        no-int128)
          echo "== The engine and dunmere-convert on its plain 64-bit arithmetic (no unsigned __int128)"
          build build-no-int128 -DDUNMERE_FRONT_END=none -DDUNMERE_BUILD_BENCH=OFF -DDUNMERE_NO_INT128=ON -DDUNMERE_CHECKS=ON
          run_ctest build-no-int128
          ;;
        aarch64) cross_test aarch64-linux-gnu aarch64-linux-gnu-g++ qemu-aarch64-static ;;
        s390x) cross_test s390x-linux-gnu s390x-linux-gnu-g++ qemu-s390x-static ;;
        i686) cross_test i686-linux-gnu i686-linux-gnu-g++ qemu-i386-static ;;
        windows) cross_test x86_64-w64-mingw32 x86_64-w64-mingw32-g++-posix wine ;;
        web)
          missing=$(first_missing emcc node esbuild npm chromium)
          if [[ -n $missing ]]; then
            echo "== Skipped: the page ($missing is not installed)"
          else
            echo "== The page: the engine in WebAssembly under node, the page in chromium, firefox-esr and WebKit"
            (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
            build_web
            NODE_PATH=/usr/share/nodejs run_ctest build-web
          fi
          ;;
        release)
          echo "== The whole suite"
          build build
          run_ctest build
          ;;
        *)
          echo "dev.sh: unknown stage $stage (asan fuzz no-int128 aarch64 s390x i686 windows web release)" >&2
          exit 2
          ;;
      esac
      echo "== Stage $stage took $((SECONDS - stage_start)) s ($SECONDS s so far)"
    done
    ;;
  package)
    install_missing
    build build
    (cd build && cpack -G DEB >/dev/null)
    deb=$(ls "$PWD"/build/dunmere_*_*.deb)
    lintian --fail-on error,warning "$deb"
    echo "$deb"
    # For Windows: the installer and the portable zip, from the cross build.
    if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
      build build-x86_64-w64-mingw32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake \
        -DDUNMERE_FRONT_END=win32 -DDUNMERE_BUILD_BENCH=OFF >/dev/null
      ls "$PWD"/build-x86_64-w64-mingw32/dunmere-*-setup.exe "$PWD"/build-x86_64-w64-mingw32/dunmere-*-windows-x86_64.zip
    else
      echo "Not made: the Windows installer and zip (x86_64-w64-mingw32-g++-posix is not installed)"
    fi
    # The page, as a static site for any web server.
    missing=$(first_missing emcc node esbuild)
    if [[ -z $missing ]]; then
      build_web -DBUILD_TESTING=OFF >/dev/null
      ls "$PWD"/build-web/dunmere-*-web.zip
    else
      echo "Not made: the page's zip ($missing is not installed)"
    fi
    ;;
  *)
    echo "usage: $0 run [web]|test [STAGE...]|package" >&2
    exit 2
    ;;
esac
