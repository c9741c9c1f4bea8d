#include "io.h"

#include <algorithm>
#include <cerrno>

#include "system_io.h"

namespace dunmere::cli {
namespace {

struct WriteResult {
  int error;            // errno, or 0
  std::size_t written;  // bytes written before the failure
};

// Writes all of `size` bytes.
WriteResult WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    const long count = system::Write(fd, data + written, size - written);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count < 0 && system::WouldBlock(errno)) {
      system::WaitUntilReady(fd, true);
    } else {
      return {count < 0 ? errno : EIO, written};  // a write of nothing would never end
    }
  }
  return {0, written};
}

}  // namespace

long ReadSome(int fd, char* buffer, std::size_t capacity) {
  for (;;) {
    const long count = system::Read(fd, buffer, capacity);
    if (count >= 0) return count;
    if (errno == EINTR) continue;
    if (!system::WouldBlock(errno)) return -errno;
    system::WaitUntilReady(fd, false);
  }
}

LineWriter::LineWriter(int fd) : fd_(fd) { buffer_.reserve(kCapacity); }

bool LineWriter::Write(std::string_view start, std::string_view end) {
  wrote_ = true;
  WriteResult result = WriteAll(fd_, start.data(), start.size());
  if (result.error == 0 && !end.empty()) {
    const WriteResult rest = WriteAll(fd_, end.data(), end.size());
    result = {rest.error, result.written + rest.written};
  }
  error_ = result.error;
  // The bytes always start a line: a line written in part is taken back
  // where it can be, so that no cut number is left to read.
  if (error_ != 0 && result.written > 0 && !system::TakeBack(fd_, result.written)) {
    lastLineMayBeCut_ = true;
  }
  return error_ == 0;
}

bool LineWriter::WriteLine(std::string_view text) {
  if (error_ != 0) return false;
  if (buffer_.size() + text.size() + 1 > kCapacity && !Flush()) return false;
  // Longer than the buffer: written at once, its line end with it.
  if (text.size() + 1 > kCapacity) return Write(text, "\n");
  buffer_.append(text);
  buffer_.push_back('\n');
  return true;
}

bool LineWriter::Flush() {
  if (error_ != 0) return false;
  if (buffer_.empty()) return true;
  const bool written = Write(buffer_);
  buffer_.clear();
  return written;
}

bool LineWriter::Close() {
  if (!Flush()) return false;
  // A descriptor that was never open is no error when nothing was written to it.
  if (system::Close(fd_) != 0 && errno != EINTR && (wrote_ || errno != EBADF)) error_ = errno;
  return error_ == 0;
}

}  // namespace dunmere::cli
