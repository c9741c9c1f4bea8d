// Readable failure messages: an Extended as sign, exponent and significand.
#pragma once

#include <cstdio>
#include <ostream>

#include "extended.h"

namespace dunmere {

inline void PrintTo(const Extended& value, std::ostream* out) {
  char text[48];
  std::snprintf(text, sizeof text, "%c%04X:%016llX", value.IsNegative() ? '-' : '+',
                value.BiasedExponent(), static_cast<unsigned long long>(value.Significand()));
  *out << text;
}

}  // namespace dunmere
