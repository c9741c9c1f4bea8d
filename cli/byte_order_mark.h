// The byte-order mark that some editors and shells put at the start of a
// text file: Notepad's "UTF-8 with BOM" and PowerShell 5's Out-File write
// EF BB BF before UTF-8, and PowerShell 5's > writes UTF-16 after FF FE.
#pragma once

#include <cstddef>
#include <string_view>

namespace dunmere::cli {

enum class InputEncoding {
  kUndecided,  // the bytes so far may still be the start of a mark
  kPlain,      // no mark: the bytes are the text
  kUtf8,
  kUtf16LittleEndian,
  kUtf16BigEndian,
  kUtf32LittleEndian,
  kUtf32BigEndian,
};

struct ByteOrderMark {
  InputEncoding encoding;
  std::size_t length;  // the mark's bytes, which are no part of the text
};

// What the first bytes of an input say of its encoding. `ended`: no more
// bytes follow, so a mark cut short is taken for what it can be. Undecided
// only while `start` is shorter than a mark and still begins one, so that a
// line typed at a terminal is never held back.
ByteOrderMark FindByteOrderMark(std::string_view start, bool ended);

// The encoding's name, for a message: "UTF-16 (little-endian)".
std::string_view NameOf(InputEncoding encoding);

}  // namespace dunmere::cli
