// Generators of Extended operands aimed at the hard cases of rounding: ties,
// the edges of the subnormal and overflow ranges, sparse and dense bit
// patterns, signed zeros; plus uniformly random patterns.
#pragma once

#include <bit>
#include <cstdint>
#include <random>

#include "extended.h"

namespace dunmere::testing {

class ExtendedGenerator {
 public:
  explicit ExtendedGenerator(std::uint64_t start) : rng_(start) {}

  std::uint64_t Bits() { return rng_(); }
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool Coin() { return (rng_() & 1) != 0; }

  // A significand with its top bit set, in one of several shapes.
  std::uint64_t Significand() {
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    switch (Uniform(0, 5)) {
      case 0: {  // sparse: the top bit and a few others
        std::uint64_t s = top;
        for (int i = Uniform(0, 3); i > 0; --i) s |= std::uint64_t{1} << Uniform(0, 62);
        return s;
      }
      case 1:  // dense: near 2^64
        return ~std::uint64_t{0} - (Bits() & 0xFF);
      case 2:  // just above 2^63
        return top | (Bits() & 0xFF);
      case 3: {  // a short odd integer, normalised: exact products and ties
        const std::uint64_t odd = (Bits() >> Uniform(0, 62)) | 1;
        return odd << std::countl_zero(odd);
      }
      default:
        return top | Bits();
    }
  }

  // A finite non-zero value with exponent (unbiased) in [low, high]; values
  // below the normal range come out as subnormals.
  Extended Finite(int low, int high) {
    const int exponent = Uniform(low, high);
    std::uint64_t significand = Significand();
    int biased = exponent + Extended::kBias;
    if (biased < 1) {
      const int shift = 1 - biased;
      significand = shift >= 64 ? 0 : significand >> shift;
      biased = 0;
      if (significand == 0) significand = 1;
    }
    if (biased > 0x7FFE) biased = 0x7FFE;
    return Extended::FromFields(Coin(), static_cast<std::uint16_t>(biased), significand);
  }

  // Zeros, infinities, the edges of the range, NaNs of both kinds with
  // random payloads, and the encodings the arithmetic never makes
  // (pseudo-denormals, unnormals, pseudo-zeros, pseudo-infinities, pseudo-NaNs).
  Extended Special() {
    constexpr std::uint64_t top = std::uint64_t{1} << 63, quiet = top >> 1;
    const auto exponent = static_cast<std::uint16_t>(Uniform(1, 0x7FFE));
    switch (Uniform(0, 11)) {
      case 0:
        return Extended::FromFields(Coin(), 0, 0);
      case 1:
        return Extended::Infinity(Coin());
      case 2:
        return Extended::FromFields(Coin(), 0x7FFE, ~std::uint64_t{0});  // largest finite
      case 3:
        return Extended::FromFields(Coin(), 0, 1);  // smallest subnormal
      case 4:
        return Extended::FromFields(Coin(), 1, top);  // smallest normal
      case 5:
        return Extended::FromFields(Coin(), 0, Bits() >> 1);  // any subnormal
      case 6:  // quiet NaN; few payload bits, so that equal payloads occur
        return Extended::FromFields(Coin(), 0x7FFF, top | quiet | (Bits() & 3));
      case 7:  // signalling NaN
        return Extended::FromFields(Coin(), 0x7FFF, top | (Bits() & 3 ? Bits() & 3 : 1));
      case 8:
        return Extended::FromFields(Coin(), 0, top | Bits());  // pseudo-denormal
      case 9:  // unnormal, or pseudo-zero when nothing is left
        return Extended::FromFields(Coin(), exponent, Coin() ? 0 : (Bits() >> 1));
      default:  // pseudo-infinity or pseudo-NaN
        return Extended::FromFields(Coin(), 0x7FFF, Coin() ? 0 : (Bits() >> 1));
    }
  }

  // Any finite or infinite value, uniformly over the bit patterns of the
  // canonical encodings.
  Extended Uniform() {
    const auto biased = static_cast<std::uint16_t>(Uniform(0, 0x7FFF));
    std::uint64_t significand = Bits();
    if (biased == 0x7FFF) return Extended::Infinity(Coin());
    if (biased == 0)
      significand >>= 1;
    else
      significand |= std::uint64_t{1} << 63;
    return Extended::FromFields(Coin(), biased, significand);
  }

 private:
  std::mt19937_64 rng_;
};

}  // namespace dunmere::testing
