#!/usr/bin/env bash
# The desktop program natively under a Wayland compositor (Weston's headless
# backend): the program itself starts, shows its window titled "Dunmere"
# (read from its Wayland requests) and ends with 0 at the end of a session;
# the window's conversions, about box and "ciao" run in-process through the
# test program, since the compositor takes no input from outside.
#   tests/qt/wayland_test.sh build/bin/dunmere build/bin/app_tests
set -euo pipefail
program=$1
tests=$2
command -v weston >/dev/null || { echo "weston is not installed: skipped"; exit 77; }
plugin=$(find /usr/lib -path '*/qt6/plugins/platforms/libqwayland-generic.so' -print -quit 2>/dev/null)
[[ -n $plugin ]] || { echo "Qt's Wayland platform plugin (qt6-wayland) is not installed: skipped"; exit 77; }

fail() { echo "FAILED: $*" >&2; exit 1; }
# shellcheck source=../support/wait.sh
. "$(dirname "$0")/../support/wait.sh"

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR WAYLAND_DISPLAY=dunmere-test QT_QPA_PLATFORM=wayland
# Under the sanitizers, the full stack of each allocation, so that a leak of
# Mesa's unloaded driver is known by its caller (tests/support/lsan.supp).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"
unset DISPLAY
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
  >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
compositor=$!
pid=
trap 'kill $pid $compositor 2>/dev/null || true; wait $compositor 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
listening() { [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]]; }
wait_until "weston to listen" listening || { cat "$XDG_RUNTIME_DIR/weston.log" >&2; exit 1; }

# The program: its requests to the compositor, as WAYLAND_DEBUG logs them.
log=$XDG_RUNTIME_DIR/client.log
WAYLAND_DEBUG=1 "$program" 2>"$log" &
pid=$!
# Titled, configured by the compositor, and a first frame attached after
# that; or the program has ended.
shown() {
  grep -q 'xdg_toplevel@[0-9]*\.set_title("Dunmere")' "$log" &&
    sed -n '/ack_configure/,$p' "$log" | grep -q 'wl_surface@[0-9]*\.attach(wl_buffer'
}
shown_or_ended() { shown || ! kill -0 "$pid" 2>/dev/null; }
wait_until "a window titled Dunmere to show" shown_or_ended &&
  shown || { grep -v '^\[' "$log" >&2 || true; fail "no window titled Dunmere was shown"; }
grep -q 'xcb\|Could not\|Failed' <(grep -v '^\[' "$log") && { grep -v '^\[' "$log" >&2; fail "messages from the program"; }
kill -TERM "$pid"
wait "$pid" && status=0 || status=$?
pid=
[[ $status -eq 0 ]] || fail "exit code $status at the end of a session"

"$tests" --gtest_filter='Wayland.*' 2>&1 | tee "$XDG_RUNTIME_DIR/tests.log"
grep -q '\[  PASSED  \] 1 test' "$XDG_RUNTIME_DIR/tests.log" || fail "the in-process test did not pass"
echo "passed"
