// The x87 unit as an independent reference: `long double` on x86-64 Linux,
// whose default mode is a 64-bit significand, rounding to nearest even, all
// exceptions masked. Elsewhere (other processors, emulators, other C
// libraries) the tests rely on the exact big-integer reference alone. Test
// code only.
#pragma once

#include <cfenv>
#include <cfloat>
#include <cstring>

#include "extended.h"

#if defined(__x86_64__) && defined(__linux__) && LDBL_MANT_DIG == 64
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

// One operation on the unit, with the flags it raised. The volatile
// operands keep the compiler from folding or moving the operation away from
// the flag test.
struct Outcome {
  Extended value;
  bool overflow;
  bool invalid;
  bool divideByZero;
};

template <typename Operation>
Outcome Run(Operation operation) {
  std::feclearexcept(FE_ALL_EXCEPT);
  // A volatile result pins the operation before the flag test.
  volatile long double result = operation();
  const int raised = std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  return {FromLongDouble(result), (raised & FE_OVERFLOW) != 0, (raised & FE_INVALID) != 0,
          (raised & FE_DIVBYZERO) != 0};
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

// The store to a Double, with its overflow and invalid flags.
struct StoreOutcome {
  double value;
  bool overflow;
  bool invalid;
};
inline StoreOutcome StoreToDouble(Extended a) {
  volatile long double x = ToLongDouble(a);
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double stored = static_cast<double>(x);
  const int raised = std::fetestexcept(FE_OVERFLOW | FE_INVALID);
  return {stored, (raised & FE_OVERFLOW) != 0, (raised & FE_INVALID) != 0};
}
#endif

}  // namespace dunmere::x87
