// Waiting for a descriptor under node, whose file calls block and which
// has no poll for them.
#include <sys/stat.h>

#include "../io.h"
#include "../system_io.h"

namespace dunmere::cli {
namespace system {

bool WouldBlock(int) { return false; }
void WaitUntilReady(int, bool) {}

}  // namespace system

// Node cannot tell whether a read would wait; only a file's never does.
bool ReadWouldWait(int fd) {
  struct stat info {};
  return fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
}

}  // namespace dunmere::cli
