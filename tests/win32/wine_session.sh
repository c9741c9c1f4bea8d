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
