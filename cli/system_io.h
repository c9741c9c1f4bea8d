// What each system gives the converter's reading and writing (posix/,
// windows/, node/): calls that report a failure as -1 with errno set, as
// POSIX's do.
#pragma once

#include <cstddef>

namespace dunmere::cli::system {

long Read(int fd, char* buffer, std::size_t size);
long Write(int fd, const char* data, std::size_t size);
int Close(int fd);
// Whether a failure's errno says that a non-blocking descriptor had
// nothing ready, which is waited for.
bool WouldBlock(int error);
void WaitUntilReady(int fd, bool forWriting);
// Truncates a file back by the `count` bytes just written to it, where the
// output is a file.
bool TakeBack(int fd, std::size_t count);

// Whether `fd` is a file on a disk (not a pipe, a terminal or a socket).
bool IsFile(int fd);
// Holds back the signals that end a run (SIGTERM, SIGINT, SIGHUP) until
// ReleaseEndingSignals, where the system has them: the token to release
// them with, which names those that were not held back already.
int HoldEndingSignals();
void ReleaseEndingSignals(int token);

}  // namespace dunmere::cli::system
