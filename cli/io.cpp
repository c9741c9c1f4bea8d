#include "io.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace dunmere::cli {
namespace {

#ifdef _WIN32
long SystemRead(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size > (1u << 30) ? (1u << 30) : size));
}
long SystemWrite(int fd, const char* data, std::size_t size) {
  return _write(fd, data, static_cast<unsigned>(size > (1u << 30) ? (1u << 30) : size));
}
int SystemClose(int fd) { return _close(fd); }
bool WouldBlock(int) { return false; }  // Windows descriptors block
void WaitUntilReady(int, bool) {}
#else
long SystemRead(int fd, char* buffer, std::size_t size) { return read(fd, buffer, size); }
long SystemWrite(int fd, const char* data, std::size_t size) { return write(fd, data, size); }
int SystemClose(int fd) { return close(fd); }
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
// A non-blocking descriptor (one the caller made so) is waited for, not
// taken as failing.
void WaitUntilReady(int fd, bool forWriting) {
  pollfd ready{fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}
#endif

// Writes all of `size` bytes: the errno of a failure, or 0.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const long written = SystemWrite(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && WouldBlock(errno)) {
      WaitUntilReady(fd, true);
    } else {
      return written < 0 ? errno : EIO;  // a write of nothing would never end
    }
  }
  return 0;
}

}  // namespace

void UseBinaryStandardStreams() {
#ifdef _WIN32
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
#endif
}

long ReadSome(int fd, char* buffer, std::size_t capacity) {
  for (;;) {
    const long count = SystemRead(fd, buffer, capacity);
    if (count >= 0) return count;
    if (errno == EINTR) continue;
    if (!WouldBlock(errno)) return -errno;
    WaitUntilReady(fd, false);
  }
}

#ifdef _WIN32
bool ReadWouldWait(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return false;
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      // A pipe whose writer has gone reports an error: the next read ends the input.
      return PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) && available == 0;
    }
    default:  // a console waits for its next line
      return true;
  }
}
#else
// Ready covers the end of the input and an error too: then a read returns at once.
bool ReadWouldWait(int fd) {
  pollfd ready{fd, POLLIN, 0};
  int count;
  while ((count = poll(&ready, 1, 0)) < 0 && errno == EINTR) {
  }
  return count == 0;
}
#endif

LineWriter::LineWriter(int fd) : fd_(fd) { buffer_.reserve(kCapacity); }

bool LineWriter::WriteLine(std::string_view text) {
  if (error_ != 0) return false;
  if (buffer_.size() + text.size() + 1 > kCapacity && !Flush()) return false;
  if (text.size() + 1 > kCapacity) {
    // Longer than the buffer: written at once, its line end with it.
    std::string line(text);
    line.push_back('\n');
    wrote_ = true;
    error_ = WriteAll(fd_, line.data(), line.size());
    return error_ == 0;
  }
  buffer_.append(text);
  buffer_.push_back('\n');
  return true;
}

bool LineWriter::Flush() {
  if (error_ != 0) return false;
  if (buffer_.empty()) return true;
  wrote_ = true;
  error_ = WriteAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  return error_ == 0;
}

bool LineWriter::Close() {
  if (!Flush()) return false;
  // A descriptor that was never open is no error when nothing was written to it.
  if (SystemClose(fd_) != 0 && errno != EINTR && (wrote_ || errno != EBADF)) error_ = errno;
  return error_ == 0;
}

}  // namespace dunmere::cli
