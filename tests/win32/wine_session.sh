# A wine session of its own for a test that shows windows, sourced by it.
# The wine server of a prefix, with the desktop process it starts, keeps the
# display of the program that started it, and lingers a few seconds after
# the last program has ended: a program started then joins that session,
# and one with a display cannot create its window in a session that a
# program without one (a converter test) started, nor in one whose virtual
# X server (another test's) has gone. So a test that shows windows works in
# a copy of the build's prefix of its own (a second to make), whose server
# no other test's program can join, starts the session there on its own
# display, and ends it when it is done: such tests run beside each other
# and beside the rest of the suite.

# Ends the prefix's wine session, if one is there, and waits until it has gone.
end_wine_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# Moves the test into its own copy of the prefix (WINEPREFIX), with no session yet.
start_wine_session() {
  local shared=$WINEPREFIX
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/dunmere-wine.XXXXXX")
  export WINEPREFIX
  cp -a "$shared/." "$WINEPREFIX/"
}

# Ends the session and removes the test's copy of the prefix.
remove_wine_prefix() {
  end_wine_session
  [[ $WINEPREFIX == "${TMPDIR:-/tmp}"/dunmere-wine.* ]] && rm -rf "$WINEPREFIX"
}

# wine_answer PROGRAM [ARG...]: what a Windows program writes to standard
# output (and error), its CRs taken out, with its exit status. It is read
# from a file, never through a pipe: the desktop process that wine starts
# beside the first program of a session inherits that program's standard
# streams and keeps a pipe open long after the program has ended, so that
# a reader would wait for its end.
wine_answer() {
  local answer status=0
  answer=$(mktemp)
  wine "$@" >"$answer" 2>&1 </dev/null || status=$?
  tr -d '\r' <"$answer"
  rm -f "$answer"
  return "$status"
}

# wine_said PROGRAM [ARG...]: what a Windows program writes to standard
# error, read from a file in the same way, with its exit status.
wine_said() {
  local said status=0
  said=$(mktemp)
  wine "$@" >/dev/null 2>"$said" </dev/null || status=$?
  tr -d '\r' <"$said"
  rm -f "$said"
  return "$status"
}
