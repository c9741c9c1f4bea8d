// Waiting for a descriptor on POSIX systems: by poll.
#include <poll.h>

#include <cerrno>

#include "../io.h"
#include "../system_io.h"

namespace dunmere::cli {
namespace system {

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// A non-blocking descriptor (one the caller made so) is waited for, not
// taken as failing.
void WaitUntilReady(int fd, bool forWriting) {
  pollfd ready{fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace system

// Ready covers the end of the input and an error too: then a read returns at once.
bool ReadWouldWait(int fd) {
  pollfd ready{fd, POLLIN, 0};
  int count;
  while ((count = poll(&ready, 1, 0)) < 0 && errno == EINTR) {
  }
  return count == 0;
}

}  // namespace dunmere::cli
