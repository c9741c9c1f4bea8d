#!/usr/bin/env bash
# dunmere-convert writing into a file on a full disk (a small file system
# of the test's own): it ends with status 3 and says why, and leaves no cut
# number behind: the file ends with a whole line, or, where the system cannot
# take the cut line back (wine's descriptors inherited from a shell), the
# message says that the last line may be cut. --takes-back: the first must
# hold.
#   tests/converter/cli_full_disk.sh [--takes-back] [EMULATOR...] DUNMERE-CONVERT
set -uo pipefail
export WINEDEBUG=-all
takes_back=no
[[ ${1:-} == --takes-back ]] && { takes_back=yes; shift; }
fail() { echo "FAILED: $*" >&2; exit 1; }

disk=$(mktemp -d)
trap 'umount "$disk" 2>/dev/null; rmdir "$disk"' EXIT
if ! mount -t tmpfs -o size=64k dunmere-test "$disk" 2>/dev/null; then
  # Not allowed to mount here: in a mount namespace of its own, if the system lets one be made.
  if [[ -z ${DUNMERE_FULL_DISK_NAMESPACE:-} ]] && unshare -rm true 2>/dev/null; then
    rmdir "$disk"
    trap - EXIT
    DUNMERE_FULL_DISK_NAMESPACE=1 exec unshare -rm "$0" "$([[ $takes_back == yes ]] && echo --takes-back)" "$@"
  fi
  echo "no small file system can be mounted here (mount and unshare -rm are refused): skipped"
  exit 77
fi

status=0
seq 1 100000 | "$@" mil2mm >"$disk/out" 2>"$disk/../dunmere-full-disk-err.$$" || status=$?
said=$(cat "$disk/../dunmere-full-disk-err.$$")
rm -f "$disk/../dunmere-full-disk-err.$$"
[[ $status -eq 3 ]] || fail "exit status $status on a full disk, not 3"
[[ $said == "dunmere-convert: write error: No space left on device"* ]] || fail "it said '$said'"
[[ -s $disk/out ]] || fail "nothing was written before the disk was full"
whole=no
[[ $(tail -c 1 "$disk/out") == "" ]] && whole=yes  # the last byte is a line end
if [[ $whole == no ]]; then
  [[ $takes_back == no ]] || fail "the file ends in part of a line: $(tail -c 20 "$disk/out" | od -c | head -2)"
  [[ $said == *"the last line written may be cut"* ]] || fail "a cut line was left unsaid: '$said'"
fi
# Every line before the last (which may be cut) is a number.
head -n -1 "$disk/out" | grep -vqE '^[0-9]+(\.[0-9]+)?$' && fail "a line written is no number"
echo "$(wc -l <"$disk/out") whole lines, then: $said"
