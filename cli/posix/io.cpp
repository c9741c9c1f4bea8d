// The converter's reading and writing on POSIX systems (and under node):
// through the descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "../io.h"
#include "../system_io.h"

namespace dunmere::cli {
namespace system {

long Read(int fd, char* buffer, std::size_t size) { return read(fd, buffer, size); }
long Write(int fd, const char* data, std::size_t size) { return write(fd, data, size); }
int Close(int fd) { return close(fd); }

// Truncates a file back by the `count` bytes just written to it: the write
// position is the file's end, also in append mode.
bool TakeBack(int fd, std::size_t count) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const off_t end = lseek(fd, 0, SEEK_CUR);
  if (end < 0 || static_cast<std::size_t>(end) < count) return false;
  const off_t cut = end - static_cast<off_t>(count);
  return ftruncate(fd, cut) == 0 && lseek(fd, cut, SEEK_SET) == cut;
}

}  // namespace system

const char* ReadErrorNote(int) { return ""; }

bool InputIsOutput(int in, int out) {
  struct stat input {}, output {};
  if (fstat(in, &input) != 0 || fstat(out, &output) != 0 || !S_ISREG(input.st_mode) ||
      input.st_dev != output.st_dev || input.st_ino != output.st_ino) {
    return false;
  }
  const off_t position = lseek(in, 0, SEEK_CUR);
  return position >= 0 && position < output.st_size;
}

}  // namespace dunmere::cli
