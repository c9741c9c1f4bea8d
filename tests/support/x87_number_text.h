// The number-text algorithms of number_text_steps.h on the x87 unit with
// `long double`: an independent reference for the integer arithmetic of the
// engine, on x86-64. Test code only.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "number_text_steps.h"
#include "x87.h"

#if DUNMERE_HAVE_X87

namespace dunmere::x87 {

// The unit as an arithmetic of number_text_steps.h; its overflow and
// invalid flags are sticky from the arithmetic's making on.
class Steps {
 public:
  using Value = long double;

  Steps() { std::feclearexcept(FE_ALL_EXCEPT); }
  Value From(Extended value) const { return ToLongDouble(value); }
  Extended ToExtended(Value value) const { return FromLongDouble(value); }
  // Volatile results keep each operation a rounding of its own, in order.
  Value Multiply(Value a, Value b) const {
    volatile Value result = a * b;
    return result;
  }
  Value Add(Value a, Value b) const {
    volatile Value result = a + b;
    return result;
  }
  Value Divide(Value a, Value b) const {
    volatile Value result = a / b;
    return result;
  }
  static bool Less(Value a, Value b) { return a < b; }
  static std::uint64_t NearestInteger(Value value) {
    return static_cast<std::uint64_t>(std::rintl(value));
  }
  bool Overflowed() const { return std::fetestexcept(FE_OVERFLOW | FE_INVALID) != 0; }
};

inline bool Parse(std::string_view text, char separator, Extended& out) {
  return testing::ParseBySteps<Steps>(text, separator, out);
}
inline std::string Format(double value, char separator) {
  return testing::FormatBySteps<Steps>(value, separator);
}

// A whole conversion on the unit, as a converter shows it: the text read
// (the default text for an empty one), stored to a Double, converted with K
// and 100 in extended precision, stored to a Double, formatted. Returns false
// for "false input".
inline bool ConvertText(bool mmToMil, std::string_view text, char separator, long double k,
                        std::string& out) {
  Extended read;
  if (!Parse(text.empty() ? (mmToMil ? "1" : "10") : text, separator, read)) return false;
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double input = static_cast<double>(ToLongDouble(read));
  if (std::fetestexcept(FE_OVERFLOW)) return false;
  volatile long double step = mmToMil ? input / k : k * input;
  const long double exact = mmToMil ? step * 100 : step / 100;
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double result = static_cast<double>(exact);
  if (std::fetestexcept(FE_OVERFLOW)) return false;
  out = Format(result, separator);
  return true;
}

}  // namespace dunmere::x87

#endif
