// Any Double bit pattern: the text has 1 to 22 characters of its alphabet,
// reads back to within 0.51 units of its 15th significant digit, and on
// x86-64 is the text of the x87 reference.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "format.h"
#include "fuzz_check.h"
#include "parse.h"
#include "support/x87_number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::uint64_t bits;
  std::memcpy(&bits, data, 8);
  const double value = dunmere::BitCast<double>(bits);
  if (!std::isfinite(value)) return 0;
  const char separator = size > 8 && (data[8] & 1) != 0 ? ',' : '.';

  const std::string text(dunmere::FormatNumberText(value, separator).View());
  FUZZ_CHECK(!text.empty() && text.size() <= 22, "length %zu", text.size());
  for (char c : text) {
    FUZZ_CHECK((c >= '0' && c <= '9') || c == separator || c == '-' || c == 'E',
               "character %d in %s", c, text.c_str());
  }
  dunmere::Extended back;
  FUZZ_CHECK(dunmere::TryParseDecimalText(text, separator, back), "%s does not read back",
             text.c_str());
#if DUNMERE_HAVE_X87
  if (value != 0) {
    const long double exact = value;
    const long double unit = std::pow(10.0L, std::floor(std::log10(std::fabs(exact))) - 14);
    const long double error = std::fabs(dunmere::x87::ToLongDouble(back) - exact);
    FUZZ_CHECK(error <= 0.51L * unit, "%s is %Lg units away from %.17g", text.c_str(), error / unit,
               value);
  }
  const std::string expected = dunmere::x87::Format(value, separator);
  FUZZ_CHECK(text == expected, "%s, x87 reference %s", text.c_str(), expected.c_str());
#endif
  return 0;
}
