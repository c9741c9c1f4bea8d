#include "byte_order_mark.h"

#include <array>

namespace dunmere::cli {
namespace {

struct Mark {
  std::string_view bytes;
  InputEncoding encoding;
};

// Longest first where one begins another: FF FE 00 00 is UTF-32, FF FE
// followed by anything else UTF-16.
constexpr std::array<Mark, 5> kMarks{{
    {std::string_view("\xFF\xFE\x00\x00", 4), InputEncoding::kUtf32LittleEndian},
    {std::string_view("\x00\x00\xFE\xFF", 4), InputEncoding::kUtf32BigEndian},
    {"\xEF\xBB\xBF", InputEncoding::kUtf8},
    {"\xFF\xFE", InputEncoding::kUtf16LittleEndian},
    {"\xFE\xFF", InputEncoding::kUtf16BigEndian},
}};

}  // namespace

ByteOrderMark FindByteOrderMark(std::string_view start, bool ended) {
  for (const Mark& mark : kMarks) {
    if (start.starts_with(mark.bytes)) return {mark.encoding, mark.bytes.size()};
    // Too few bytes yet to tell this mark from the text, or from a shorter
    // mark that it begins with.
    if (!ended && mark.bytes.starts_with(start)) return {InputEncoding::kUndecided, 0};
  }
  return {InputEncoding::kPlain, 0};
}

std::string_view NameOf(InputEncoding encoding) {
  switch (encoding) {
    case InputEncoding::kUtf8:
      return "UTF-8";
    case InputEncoding::kUtf16LittleEndian:
      return "UTF-16 (little-endian)";
    case InputEncoding::kUtf16BigEndian:
      return "UTF-16 (big-endian)";
    case InputEncoding::kUtf32LittleEndian:
      return "UTF-32 (little-endian)";
    case InputEncoding::kUtf32BigEndian:
      return "UTF-32 (big-endian)";
    case InputEncoding::kUndecided:
    case InputEncoding::kPlain:
      break;
  }
  return "plain bytes";
}

}  // namespace dunmere::cli
