// Any text: a successful parse is finite and, on x86-64, the same bits as
// the x87 reference. The first byte picks the separator.
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "parse.h"
#include "support/x87_number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) != 0 ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  dunmere::Extended value;
  const bool ok = dunmere::TryParseDecimalText(text, separator, value);
  FUZZ_CHECK(!ok || value.IsFinite(), "infinite or NaN result");
#if DUNMERE_HAVE_X87
  dunmere::Extended expected;
  const bool expectedOk = dunmere::x87::Parse(text, separator, expected);
  FUZZ_CHECK(ok == expectedOk, "accepted %d, x87 reference %d", ok, expectedOk);
  FUZZ_CHECK(!ok || value.Identical(expected), "value differs from the x87 reference");
#endif
  return 0;
}
