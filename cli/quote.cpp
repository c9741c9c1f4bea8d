#include "quote.h"

#include <cstdint>

namespace dunmere::cli {
namespace {

// The length of the UTF-8 sequence of a printable character at the start of
// `bytes`: 0 for a byte that starts none, a malformed or overlong sequence,
// a surrogate or a C1 control (U+0080 to U+009F, which 8-bit terminals obey).
std::size_t PrintableUtf8Length(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || bytes.size() < length) return 0;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  constexpr std::uint32_t kLeast[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string Quoted(std::string_view bytes) {
  std::string quoted = "\"";
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    std::size_t taken = 1;
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += static_cast<char>(byte);
    } else if (const std::size_t length = byte >= 0x80 ? PrintableUtf8Length(bytes) : 0) {
      quoted.append(bytes.substr(0, length));
      taken = length;
    } else if (const char* named = byte == '\n'   ? "\\n"
                                   : byte == '\t' ? "\\t"
                                   : byte == '\r' ? "\\r"
                                   : byte == 0x1B ? "\\e"
                                                  : nullptr) {
      quoted += named;
    } else {
      quoted += '\\';
      for (const int shift : {6, 3, 0}) quoted += static_cast<char>('0' + (byte >> shift & 7));
    }
    bytes.remove_prefix(taken);
  }
  return quoted + '"';
}

}  // namespace dunmere::cli
