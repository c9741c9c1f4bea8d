// What a desktop program on a POSIX system needs from the system before it
// connects to the display server: descriptors enough for the toolkit, and
// standard error held back while it connects, with a watchdog, so that a
// failure to connect is said in one line of the program's own.
#pragma once

namespace dunmere::display_start {

// The display server that the environment names, as a toolkit takes it:
// X's (DISPLAY) where that is set and not empty, else Wayland's
// (WAYLAND_DISPLAY, which may be empty or unset too).
struct NamedServer {
  bool x11;
  const char* variable;  // "DISPLAY" or "WAYLAND_DISPLAY"
  const char* value;     // never null: "" where it is not set
};
NamedServer NamedDisplayServer();

// Whether `needed` more descriptors can be opened than are open already:
// the soft limit is raised to that where the hard limit allows. False, with
// the reason written to standard error as a line of `program`'s, where it
// does not.
bool EnoughDescriptors(const char* program, unsigned needed);

// Holds back what is written to standard error from here on, until
// Release() writes it after all or Restore() drops it.
void HoldStandardError();
// Writes what was held back, and lets standard error through again.
void ReleaseStandardError();
// Lets standard error through again, dropping what was held back.
// Async-signal-safe.
void RestoreStandardError();

// Ends the program with `status` after `seconds`, having restored standard
// error and written `message` (copied; at most 511 bytes), unless
// StopWatchdog() comes first: a display server that accepts a connection
// and never answers would keep the program waiting without a word.
void StartWatchdog(unsigned seconds, const char* message, int status);
void StopWatchdog();

}  // namespace dunmere::display_start
