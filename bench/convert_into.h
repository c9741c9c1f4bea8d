// One whole conversion as the benchmarks call it: the text that the
// converter shows, written into a buffer of the caller's.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "commands.h"

namespace dunmere::bench {

// Writes the text shown for `text` into `out` (32 bytes) and returns its
// length, or returns 0 for "false input".
inline std::size_t ConvertInto(bool mmToMil, std::string_view text, char* out) {
  NumberText result;
  if (!TryConvertText(mmToMil ? kMmToMil : kMilToMm, text, '.', result)) return 0;
  std::memcpy(out, result.View().data(), result.View().size());
  return result.View().size();
}

}  // namespace dunmere::bench
