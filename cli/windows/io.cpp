// The converter's reading and writing on Windows: through the handles, a
// console read as the characters typed.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <string>

#include "../io.h"
#include "../system_io.h"
#include "windows/utf16.h"

namespace dunmere::cli {
namespace {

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

}  // namespace

namespace system {

long Read(int fd, char* buffer, std::size_t size) {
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

long Write(int fd, const char* data, std::size_t size) {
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

int Close(int fd) { return _close(fd); }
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

bool IsFile(int fd) { return GetFileType(HandleOf(fd)) == FILE_TYPE_DISK; }

// Windows has no such signals: Ctrl+C and Ctrl+Break end a run through
// the console's own handler.
int HoldEndingSignals() { return 0; }
void ReleaseEndingSignals(int) {}

}  // namespace system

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

namespace {

// The file's full path, resolved as the system opened it; empty when the
// system cannot say.
std::wstring FinalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file, path.data(),
                                                   static_cast<DWORD>(path.size()), 0);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);  // the room it needs, its NUL included
  }
}

// Whether two handles of files on a disk open the same file: by the volume
// and the file's 128-bit identity (which wine gives also for a descriptor
// inherited from a Unix shell, where it gives no 64-bit index), else the
// volume and the 64-bit index, else by the final path.
bool SameFile(HANDLE a, HANDLE b) {
  FILE_ID_INFO firstId{}, secondId{};
  const auto identified = [](const FILE_ID_INFO& id) {
    return std::any_of(std::begin(id.FileId.Identifier), std::end(id.FileId.Identifier),
                       [](BYTE byte) { return byte != 0; });
  };
  if (GetFileInformationByHandleEx(a, FileIdInfo, &firstId, sizeof firstId) &&
      GetFileInformationByHandleEx(b, FileIdInfo, &secondId, sizeof secondId) &&
      identified(firstId) && identified(secondId)) {
    return firstId.VolumeSerialNumber == secondId.VolumeSerialNumber &&
           std::equal(std::begin(firstId.FileId.Identifier), std::end(firstId.FileId.Identifier),
                      std::begin(secondId.FileId.Identifier));
  }
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  const auto indexed = [](const BY_HANDLE_FILE_INFORMATION& info) {
    return info.nFileIndexHigh != 0 || info.nFileIndexLow != 0;
  };
  if (GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second) &&
      indexed(first) && indexed(second)) {
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
  }
  const std::wstring pathA = FinalPath(a), pathB = FinalPath(b);
  // Paths on Windows are alike whatever the case of their letters.
  return !pathA.empty() &&
         CompareStringOrdinal(pathA.data(), static_cast<int>(pathA.size()), pathB.data(),
                              static_cast<int>(pathB.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool InputIsOutput(int in, int out) {
  const HANDLE input = HandleOf(in), output = HandleOf(out);
  if (GetFileType(input) != FILE_TYPE_DISK || GetFileType(output) != FILE_TYPE_DISK ||
      !SameFile(input, output)) {
    return false;
  }
  LARGE_INTEGER position{}, size{};
  return SetFilePointerEx(input, {}, &position, FILE_CURRENT) && GetFileSizeEx(output, &size) &&
         position.QuadPart < size.QuadPart;
}

}  // namespace dunmere::cli
