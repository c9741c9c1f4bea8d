// The end of a session as POSIX systems tell it to a desktop program:
// SIGTERM, SIGINT and SIGHUP, turned into a byte on a descriptor that an
// event loop watches, so that the program can end in order. Windows tells
// it by window messages instead.
#pragma once

namespace dunmere::session_signals {

// Catches the three signals from here on. Until Listen(true), a signal
// ends the program at once, with 0: there is nothing to close in order yet.
void Catch();

// The descriptor that becomes readable when a signal came, or −1 if the
// signals could not be caught.
int ReadDescriptor();

// Whether an event loop watches ReadDescriptor().
void Listen(bool listening);

// Reads what the signals wrote, so that the descriptor waits again.
void Drain();

// Gives the signals their default actions back and closes the descriptors.
void Release();

}  // namespace dunmere::session_signals
