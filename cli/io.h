// Reading and writing standard input and output through the descriptors,
// with every error reported: a call interrupted by a signal is made again,
// a descriptor that would block is waited for, and anything else is an error
// that the caller hears of as an errno value (on Windows too, so that the
// messages name the same causes).
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace dunmere::cli {

// Standard input and output carry bytes as they are, on Windows too (where
// the C library's text mode would end the input at a byte 1A and write
// every line end as CRLF): the converter reads LF and CRLF itself and
// writes LF everywhere.

// Reads what is there, up to `capacity` bytes: the count (0 at the end of
// the input), or −errno. A Windows console is read as the characters typed,
// in UTF-8, whatever its code page; a line of Ctrl+Z alone ends it.
long ReadSome(int fd, char* buffer, std::size_t capacity);

// What a message about the read error `error` adds where the system gives
// one error for two causes: on Windows, wine hands a program whose standard
// input was closed a folder's handle, which cannot be told from a folder
// given as the input. Empty elsewhere.
const char* ReadErrorNote(int error);

// Whether a read of `fd` may wait: nothing is ready and the input has not
// ended (a terminal before the next line, a pipe whose writer is still
// busy), or there is no telling. A file never waits.
bool ReadWouldWait(int fd);

// Whether reading `in` would read what is written to `out`: the same file,
// with something left to read in it (`f >> f`), which would grow until the
// disk is full.
bool InputIsOutput(int in, int out);

// Output made of whole lines. Lines are kept until the buffer is full, and
// every write ends at a line end and is small enough for a pipe to take it
// whole, so that a reader of an interrupted run never sees half a number.
// A write that fails part way through a line into a file takes back that
// part alone, so that the file ends with the whole lines written before it;
// a signal that ends the run waits until a write into a file is whole.
class LineWriter {
 public:
  explicit LineWriter(int fd);

  // Appends `text` and a line end. False once a write has failed.
  bool WriteLine(std::string_view text);
  // Writes out what is kept. False once a write has failed.
  bool Flush();
  // Whether lines are kept that have not been written yet.
  bool Pending() const { return !buffer_.empty(); }
  // Flushes and closes the descriptor, which may report a late error.
  bool Close();
  // The errno of the first failure, 0 while there is none.
  int Error() const { return error_; }
  // After a failure: whether the output may end in part of a line, which
  // could not be taken back (a pipe, a terminal).
  bool LastLineMayBeCut() const { return lastLineMayBeCut_; }

 private:
  // Writes `start` then `end`, which begin at a line's start; records a failure.
  bool Write(std::string_view start, std::string_view end = {});

  // A pipe takes a write of at most PIPE_BUF bytes whole, so a run that is
  // killed leaves whole lines; a larger write can be cut off after any part
  // that the reader has taken.
#ifdef PIPE_BUF
  static constexpr std::size_t kCapacity = PIPE_BUF;
#else
  static constexpr std::size_t kCapacity = 4096;
#endif

  int fd_;
  bool toFile_;  // the output is a file on a disk
  std::string buffer_;
  bool wrote_ = false;
  int error_ = 0;
  bool lastLineMayBeCut_ = false;
};

}  // namespace dunmere::cli
