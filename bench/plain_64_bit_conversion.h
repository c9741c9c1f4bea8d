// The whole conversion with the engine built a second time on its plain
// 64-bit arithmetic, so that the two paths are timed side by side in one run.
#pragma once

#include <cstddef>
#include <string_view>

namespace plain64 {

// Writes the text the converter shows into `out` (32 bytes) and returns its
// length, or returns 0 for "false input".
std::size_t ConvertText(bool mmToMil, std::string_view text, char* out);

}  // namespace plain64
