# Waiting in the scripts that drive a program from outside, sourced by them.
# A program answers input in its own time, slower on a busy machine or
# under an emulator, so every wait has a generous bound; running out of it
# is a failure that says what was waited for.
#   DUNMERE_TEST_PATIENCE: the bound in seconds (default 120)

patience=${DUNMERE_TEST_PATIENCE:-120}

# In a script that ends at a failing command (set -e), that command says
# which it was and where, also inside a function or a command substitution.
if [[ $- == *e* ]]; then
  set -E
  trap 'status=$?; echo "FAILED: line $LINENO (called from lines ${BASH_LINENO[*]}): $BASH_COMMAND (exit code $status)" >&2' ERR
fi

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds.
wait_until() {
  local what=$1 end=$((SECONDS + patience))
  shift
  until "$@"; do
    if ((SECONDS >= end)); then
      echo "FAILED: waited $patience s for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}

# wait_for_exit PID WHAT: waits until the process PID has ended.
wait_for_exit() {
  wait_until "$2" sh -c '! kill -0 "$1" 2>/dev/null' sh "$1"
}
