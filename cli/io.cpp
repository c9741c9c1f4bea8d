#include "io.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "windows/utf16.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dunmere::cli {
namespace {

#ifdef _WIN32
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The errno that names the cause of a failed call, as POSIX systems report it.
int ErrnoOf(DWORD error, HANDLE handle) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:  // what wine says of a pipe whose reader has gone
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_INVALID_FUNCTION:
      // What reading a directory gives, where its attributes cannot be read.
      if (GetFileType(handle) == FILE_TYPE_DISK) return EISDIR;
      break;
    default:
      break;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return EISDIR;
  }
  return error == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// What was typed at the console, as UTF-8, kept until it is read.
std::string typed;
std::size_t typedRead = 0;

// Reads a console in UTF-16, which holds every character typed, where the
// byte reading of its code page would turn ∞ into 8.
long ReadTyped(HANDLE console, char* buffer, std::size_t size) {
  while (typedRead == typed.size()) {
    wchar_t wide[4096];
    DWORD count = 0;
    if (!ReadConsoleW(console, wide, 4096, &count, nullptr)) {
      errno = ErrnoOf(GetLastError(), console);
      return -1;
    }
    if (count == 0) return 0;
    std::wstring_view line(wide, count);
    // Ctrl+Z at the start of a line ends the input, as it does at a command prompt.
    if (line.front() == L'\x1A') return 0;
    // A character typed as a surrogate pair split over two reads is no
    // number either way: each half becomes a replacement character.
    typed = Narrow(line);
    typedRead = 0;
  }
  const std::size_t count = std::min(size, typed.size() - typedRead);
  typed.copy(buffer, count, typedRead);
  typedRead += count;
  return static_cast<long>(count);
}

long SystemRead(int fd, char* buffer, std::size_t size) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  if (IsConsole(handle)) return ReadTyped(handle, buffer, size);
  DWORD count = 0;
  if (ReadFile(handle, buffer, static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size), &count,
               nullptr)) {
    return static_cast<long>(count);
  }
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE) return 0;  // the writer has gone: the input has ended
  errno = ErrnoOf(error, handle);
  return -1;
}

long SystemWrite(int fd, const char* data, std::size_t size) {
  const HANDLE handle = HandleOf(fd);
  DWORD count = 0;
  if (handle != INVALID_HANDLE_VALUE &&
      WriteFile(handle, data, static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size), &count,
                nullptr)) {
    return static_cast<long>(count);
  }
  errno = handle == INVALID_HANDLE_VALUE ? EBADF : ErrnoOf(GetLastError(), handle);
  return -1;
}

int SystemClose(int fd) { return _close(fd); }
bool WouldBlock(int) { return false; }  // Windows descriptors block
void WaitUntilReady(int, bool) {}

// Truncates a file back by the `count` bytes just written to it.
bool TakeBack(int fd, std::size_t count) {
  const HANDLE handle = HandleOf(fd);
  LARGE_INTEGER back{};
  back.QuadPart = -static_cast<LONGLONG>(count);
  return GetFileType(handle) == FILE_TYPE_DISK &&
         SetFilePointerEx(handle, back, nullptr, FILE_CURRENT) && SetEndOfFile(handle);
}
#else
long SystemRead(int fd, char* buffer, std::size_t size) { return read(fd, buffer, size); }
long SystemWrite(int fd, const char* data, std::size_t size) { return write(fd, data, size); }
int SystemClose(int fd) { return close(fd); }
#ifdef __EMSCRIPTEN__
// Under node, whose file calls block and which has no poll for them.
bool WouldBlock(int) { return false; }
void WaitUntilReady(int, bool) {}
#else
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
// A non-blocking descriptor (one the caller made so) is waited for, not
// taken as failing.
void WaitUntilReady(int fd, bool forWriting) {
  pollfd ready{fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}
#endif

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
#endif

struct WriteResult {
  int error;            // errno, or 0
  std::size_t written;  // bytes written before the failure
};

// Writes all of `size` bytes.
WriteResult WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    const long count = SystemWrite(fd, data + written, size - written);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count < 0 && WouldBlock(errno)) {
      WaitUntilReady(fd, true);
    } else {
      return {count < 0 ? errno : EIO, written};  // a write of nothing would never end
    }
  }
  return {0, written};
}

}  // namespace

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
const char* ReadErrorNote(int error) {
  return error == EISDIR
             ? " (standard input is a folder, or it was closed: give it a file or a pipe)"
             : "";
}

bool ReadWouldWait(int fd) {
  const HANDLE handle = HandleOf(fd);
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return false;
    case FILE_TYPE_PIPE: {
      // A pipe from outside Windows (under wine) cannot be peeked at, and a
      // pipe whose writer has gone reports an error too: either way the
      // answers are written before the read, which may wait.
      DWORD available = 0;
      return !PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available == 0;
    }
    default:  // a console waits for its next line
      return true;
  }
}

bool InputIsOutput(int in, int out) {
  const HANDLE input = HandleOf(in), output = HandleOf(out);
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  if (GetFileType(input) != FILE_TYPE_DISK || !GetFileInformationByHandle(input, &a) ||
      !GetFileInformationByHandle(output, &b) ||
      a.dwVolumeSerialNumber != b.dwVolumeSerialNumber || a.nFileIndexHigh != b.nFileIndexHigh ||
      a.nFileIndexLow != b.nFileIndexLow) {
    return false;
  }
  LARGE_INTEGER position{}, size{};
  return SetFilePointerEx(input, {}, &position, FILE_CURRENT) && GetFileSizeEx(output, &size) &&
         position.QuadPart < size.QuadPart;
}
#else
const char* ReadErrorNote(int) { return ""; }

#ifdef __EMSCRIPTEN__
// Node cannot tell whether a read would wait; only a file's never does.
bool ReadWouldWait(int fd) {
  struct stat info {};
  return fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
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

bool InputIsOutput(int in, int out) {
  struct stat input {}, output {};
  if (fstat(in, &input) != 0 || fstat(out, &output) != 0 || !S_ISREG(input.st_mode) ||
      input.st_dev != output.st_dev || input.st_ino != output.st_ino) {
    return false;
  }
  const off_t position = lseek(in, 0, SEEK_CUR);
  return position >= 0 && position < output.st_size;
}
#endif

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
  if (error_ != 0 && result.written > 0 && !TakeBack(fd_, result.written)) {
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
  if (SystemClose(fd_) != 0 && errno != EINTR && (wrote_ || errno != EBADF)) error_ = errno;
  return error_ == 0;
}

}  // namespace dunmere::cli
