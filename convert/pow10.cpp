#include "pow10.h"

#include <algorithm>

namespace dunmere {

Extended ScaleByPowerOfTen(Extended value, int n, FpFlags& flags) {
  if (n == 0) return value;
  if (n <= -5120) return Extended();
  const auto apply = n > 0 ? Multiply : Divide;
  const int m = n > 0 ? n : -n;
  // A factor of exactly one changes nothing, so its step is left out.
  if (m % 32 != 0) value = apply(value, Pow10Table[m % 32], flags);
  if ((m / 32) % 16 != 0) value = apply(value, Pow10Table32[(m / 32) % 16], flags);
  // Scales of 5120 and more, which the number texts never need, take the
  // largest factor as often as it fits.
  for (int k = m / 512; k > 0; k -= std::min(k, 9)) {
    value = apply(value, Pow10Table512[std::min(k, 9)], flags);
  }
  return value;
}

}  // namespace dunmere
