# A wine session of its own for a test that shows windows, sourced by it.
# The wine server of a prefix, with the desktop process it starts, keeps the
# display of the program that started it, and lingers a few seconds after
# the last program has ended: a program started then joins that session,
# and one with a display cannot create its window in a session that a
# program without one (a converter test) started, nor in one whose virtual
# X server (another test's) has gone. So a test that shows windows starts
# the session afresh on its own display, and ends it when it is done. The
# tests that do so run serially, with no other wine program beside them.

# Ends the prefix's wine session, if one is there, and waits until it has gone.
end_wine_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

start_wine_session() {
  end_wine_session
}
