// Compiled, like the engine library it calls, with DUNMERE_NO_INT128 and the
// engine's namespace renamed, so that both builds of the engine live in one
// benchmark program.
#include "plain_64_bit_conversion.h"

#include "convert_into.h"

namespace plain64 {

std::size_t ConvertText(bool mmToMil, std::string_view text, char* out) {
  return dunmere::bench::ConvertInto(mmToMil, text, out);
}

}  // namespace plain64
