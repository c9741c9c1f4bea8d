#include "pow10.h"

#include <algorithm>

namespace dunmere {
Extended ScaleByPowerOfTenInSteps(Extended value, int n, FpFlags& flags) {
  if (n == 0) return value;
  if (n <= -5120) return Extended();
  const int m = n > 0 ? n : -n;
  const auto apply = [&](const Extended& factor, const ConstantDivisor& divisor) {
    value = n > 0 ? Multiply(value, factor, flags) : Divide(value, divisor, flags);
  };
  // A factor of exactly one changes nothing, so its step is left out.
  if (m % 32 != 0) apply(Pow10Table[m % 32], Pow10Divisors[m % 32]);
  if ((m / 32) % 16 != 0) apply(Pow10Table32[(m / 32) % 16], Pow10Divisors32[(m / 32) % 16]);
  // Scales of 5120 and more, which the number texts never need, take the
  // largest factor as often as it fits.
  for (int k = m / 512; k > 0; k -= std::min(k, 9)) {
    apply(Pow10Table512[std::min(k, 9)], Pow10Divisors512[std::min(k, 9)]);
  }
  return value;
}

}  // namespace dunmere
