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

// The signals that end a run held back while it lives, where `hold`.
class EndingSignalsHeld {
 public:
  explicit EndingSignalsHeld(bool hold) : token_(hold ? system::HoldEndingSignals() : 0) {}
  ~EndingSignalsHeld() {
    if (token_ != 0) system::ReleaseEndingSignals(token_);
  }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  int token_;
};

// How many of the first `written` bytes of `start` followed by `end` come
// after the last line end among them: the part of a line that was written.
std::size_t PartOfALine(std::string_view start, std::string_view end, std::size_t written) {
  const std::string_view fromEnd =
      end.substr(0, written > start.size() ? written - start.size() : 0);
  if (const std::size_t last = fromEnd.rfind('\n'); last != std::string_view::npos) {
    return fromEnd.size() - last - 1;
  }
  const std::string_view fromStart = start.substr(0, written);
  const std::size_t last = fromStart.rfind('\n');
  return last == std::string_view::npos ? written : written - last - 1;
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

LineWriter::LineWriter(int fd) : fd_(fd), toFile_(system::IsFile(fd)) {
  buffer_.reserve(kCapacity);
}

bool LineWriter::Write(std::string_view start, std::string_view end) {
  wrote_ = true;
  // A signal that ends the run while a file is written waits until the
  // write is whole: the system would otherwise end the write early, part of
  // a line written. A file takes a write at once, so the wait is short; a
  // pipe takes a write of up to PIPE_BUF bytes whole or not at all anyway,
  // and its reader may never read, so that a signal there ends it at once.
  const EndingSignalsHeld held(toFile_);
  WriteResult result = WriteAll(fd_, start.data(), start.size());
  if (result.error == 0 && !end.empty()) {
    const WriteResult rest = WriteAll(fd_, end.data(), end.size());
    result = {rest.error, result.written + rest.written};
  }
  error_ = result.error;
  if (error_ == 0) return true;
  // The bytes begin at a line's start: the whole lines among them stay,
  // and a line written in part is taken back where it can be, so that no
  // cut number is left to read.
  const std::size_t cut = PartOfALine(start, end, result.written);
  if (cut > 0 && !system::TakeBack(fd_, cut)) lastLineMayBeCut_ = true;
  return false;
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
