// Compiled, like the engine library it calls, with DUNMERE_NO_INT128 and the
// engine's namespace renamed, so that both builds of the engine live in one
// benchmark program.
#include "plain_64_bit_conversion.h"

#include <cstring>

#include "commands.h"

namespace plain64 {

std::size_t ConvertText(bool mmToMil, std::string_view text, char* out) {
  dunmere::NumberText result;
  if (!dunmere::TryConvertText(mmToMil ? dunmere::kMmToMil : dunmere::kMilToMm, text, '.',
                               result)) {
    return 0;
  }
  std::memcpy(out, result.View().data(), result.View().size());
  return result.View().size();
}

}  // namespace plain64
