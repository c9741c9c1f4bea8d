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
  static bool StoreToDouble(Value value, double& out) {
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double stored = static_cast<double>(value);
    if (std::fetestexcept(FE_OVERFLOW)) return false;
    out = stored;
    return true;
  }
};

inline bool Parse(std::string_view text, char separator, Extended& out) {
  return testing::ParseBySteps<Steps>(text, separator, out);
}
inline std::string Format(double value, char separator) {
  return testing::FormatBySteps<Steps>(value, separator);
}

// A whole conversion on the unit, as a converter shows it.
inline bool ConvertText(bool mmToMil, std::string_view text, char separator, std::string& out) {
  return testing::ConvertBySteps<Steps>(mmToMil, text, separator, out);
}

}  // namespace dunmere::x87

#endif
