// The x87 unit as an independent reference: `long double` on x86-64, whose
// default mode is a 64-bit significand, rounding to nearest even, all
// exceptions masked. Test code only.
#pragma once

#include <cfenv>
#include <cfloat>
#include <cstring>

#include "extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define DUNMERE_HAVE_X87 1
#else
#define DUNMERE_HAVE_X87 0
#endif

namespace dunmere::x87 {

#if DUNMERE_HAVE_X87
inline long double ToLongDouble(Extended value) {
  const auto bytes = value.Bytes();
  long double result = 0;
  std::memcpy(&result, bytes.data(), bytes.size());
  return result;
}

inline Extended FromLongDouble(long double value) {
  std::array<std::uint8_t, 10> bytes{};
  std::memcpy(bytes.data(), &value, bytes.size());
  return Extended::FromBytes(bytes);
}

// One operation on the unit, with the overflow flag it raised. The volatile
// operands keep the compiler from folding or moving the operation away from
// the flag test.
struct Outcome {
  Extended value;
  bool overflow;
};

template <typename Operation>
Outcome Run(Operation operation) {
  std::feclearexcept(FE_ALL_EXCEPT);
  // A volatile result pins the operation before the flag test.
  volatile long double result = operation();
  const bool overflow = std::fetestexcept(FE_OVERFLOW) != 0;
  return {FromLongDouble(result), overflow};
}

inline Outcome Add(Extended a, Extended b) {
  volatile long double x = ToLongDouble(a), y = ToLongDouble(b);
  return Run([&] { return x + y; });
}
inline Outcome Multiply(Extended a, Extended b) {
  volatile long double x = ToLongDouble(a), y = ToLongDouble(b);
  return Run([&] { return x * y; });
}
inline Outcome Divide(Extended a, Extended b) {
  volatile long double x = ToLongDouble(a), y = ToLongDouble(b);
  return Run([&] { return x / y; });
}

// The store to a Double: overflow is the one condition of interest.
struct StoreOutcome {
  double value;
  bool overflow;
};
inline StoreOutcome StoreToDouble(Extended a) {
  volatile long double x = ToLongDouble(a);
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double stored = static_cast<double>(x);
  const bool overflow = std::fetestexcept(FE_OVERFLOW) != 0;
  return {stored, overflow};
}
#endif

}  // namespace dunmere::x87
