// The converter's reading and writing on POSIX systems (and under node):
// through the descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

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

bool IsFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode));
}

namespace {
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
}  // namespace

int HoldEndingSignals() {
  sigset_t ending, before;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  if (sigprocmask(SIG_BLOCK, &ending, &before) != 0) return 0;
  int token = 0;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (sigismember(&before, kEndingSignals[i]) == 0) token |= 1 << i;
  }
  return token;
}

// A signal that came meanwhile is delivered as the mask is lifted, and ends the run.
void ReleaseEndingSignals(int token) {
  sigset_t held;
  sigemptyset(&held);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if ((token & (1 << i)) != 0) sigaddset(&held, kEndingSignals[i]);
  }
  sigprocmask(SIG_UNBLOCK, &held, nullptr);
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
