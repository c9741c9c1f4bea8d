// A host-independent reference for the single operations: each finite
// result is computed exactly in big integers and rounded once, to nearest
// with ties to even, as the definition of the operation says; the special
// operands follow the x87 unit's rules, written out case by case. Slow and
// plain on purpose. Test code only.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "big.h"
#include "extended.h"

namespace dunmere::testing {

struct ReferenceOutcome {
  Extended value;
  bool overflow = false;
  bool invalid = false;
  bool divideByZero = false;
  // How the exact result was rounded, for the tests' count of edge classes.
  bool inexact = false;
  bool tie = false;  // exactly halfway between two neighbours
};

namespace reference_detail {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// A finite non-zero operand as significand × 2^exponent, the significand
// with its top bit set.
struct Exact {
  bool negative;
  std::uint64_t significand;
  int exponent;
};

inline Exact Decompose(Extended a) {
  // Exponent fields 0 and 1 share one scale (subnormals, pseudo-denormals).
  int exponent = std::max<int>(a.BiasedExponent(), 1) - Extended::kBias - 63;
  std::uint64_t significand = a.Significand();
  const int shift = std::countl_zero(significand);
  return {a.IsNegative(), significand << shift, exponent - shift};
}

// magnitude × 2^exponent, plus something below its lowest bit when `sticky`,
// rounded to `precision` bits whose lowest lies no lower than 2^lowest.
// Gives significand × 2^lowBit.
struct Rounded {
  std::uint64_t significand;
  int lowBit;
  bool inexact = false;
  bool tie = false;
};

inline Rounded RoundExact(const BigUint& magnitude, int exponent, bool sticky, int precision,
                          int lowest) {
  const int top = magnitude.BitLength() - 1 + exponent;
  const int lowBit = std::max(top - precision + 1, lowest);
  const int shift = lowBit - exponent;
  if (shift <= 0) return {(magnitude << -shift).Low64(), lowBit};  // exact
  std::uint64_t kept = (magnitude >> shift).Low64();
  const bool half = magnitude.Bit(shift - 1);
  const bool below = sticky || magnitude.AnyBitBelow(shift - 1);
  const bool inexact = half || below, tie = half && !below;
  if (!half || (!below && (kept & 1) == 0)) return {kept, lowBit, inexact, tie};
  ++kept;
  if (precision == 64 && kept == 0) return {kTopBit, lowBit + 1, inexact, tie};  // carried out
  if (precision < 64 && kept == std::uint64_t{1} << precision) {
    return {kept >> 1, lowBit + 1, inexact, tie};
  }
  return {kept, lowBit, inexact, tie};
}

inline ReferenceOutcome ToExtended(bool negative, const BigUint& magnitude, int exponent,
                                   bool sticky = false) {
  constexpr int kLowest = 1 - Extended::kBias - 63;  // 2^−16445
  if (magnitude.IsZero()) return {Extended::FromFields(negative, 0, 0)};
  const Rounded r = RoundExact(magnitude, exponent, sticky, 64, kLowest);
  ReferenceOutcome out;
  out.inexact = r.inexact;
  out.tie = r.tie;
  if (r.significand == 0) {
    out.value = Extended::FromFields(negative, 0, 0);
  } else if (static_cast<int>(std::bit_width(r.significand)) - 1 + r.lowBit > Extended::kBias) {
    out.value = Extended::Infinity(negative);
    out.overflow = true;
  } else if ((r.significand & kTopBit) == 0) {
    out.value = Extended::FromFields(negative, 0, r.significand);
  } else {
    out.value = Extended::FromSignificand(r.significand, r.lowBit + 63, negative);
  }
  return out;
}

inline Extended Quiet(Extended nan) {
  return Extended::FromFields(nan.IsNegative(), nan.BiasedExponent(),
                              nan.Significand() | (kTopBit >> 1));
}

// The x87 rules for an operation with an operand that is no number: an
// unsupported encoding is an invalid operation giving the default NaN; of
// two NaNs a quiet one wins over a signalling one, then the larger
// significand, then the positive sign. Returns false when both are numbers.
inline bool NonNumber(Extended a, Extended b, ReferenceOutcome& out) {
  if (a.IsUnsupported() || b.IsUnsupported()) {
    out = {Extended::DefaultNaN(), false, true};
    return true;
  }
  if (!a.IsNaN() && !b.IsNaN()) return false;
  out.invalid = a.IsSignalingNaN() || b.IsSignalingNaN();
  Extended pick;
  if (!a.IsNaN()) {
    pick = b;
  } else if (!b.IsNaN()) {
    pick = a;
  } else if (a.IsSignalingNaN() && !b.IsSignalingNaN()) {
    pick = b;
  } else if (b.IsSignalingNaN() && !a.IsSignalingNaN()) {
    pick = a;
  } else if (a.Significand() != b.Significand()) {
    pick = a.Significand() > b.Significand() ? a : b;
  } else {
    pick = a.IsNegative() ? b : a;
  }
  out.value = Quiet(pick);
  return true;
}

inline ReferenceOutcome InvalidOperation() { return {Extended::DefaultNaN(), false, true}; }

}  // namespace reference_detail

inline ReferenceOutcome ReferenceAdd(Extended a, Extended b) {
  using namespace reference_detail;
  if (ReferenceOutcome out; NonNumber(a, b, out)) return out;
  if (!a.IsFinite() && !b.IsFinite()) {
    return a.IsNegative() == b.IsNegative() ? ReferenceOutcome{a} : InvalidOperation();
  }
  if (!a.IsFinite()) return {a};
  if (!b.IsFinite()) return {b};
  if (a.IsZero() && b.IsZero()) {
    return {Extended::FromFields(a.IsNegative() && b.IsNegative(), 0, 0)};
  }
  if (a.IsZero()) std::swap(a, b);
  const Exact x = Decompose(a);
  if (b.IsZero()) return ToExtended(x.negative, BigUint(x.significand), x.exponent);
  const Exact y = Decompose(b);
  const int low = std::min(x.exponent, y.exponent);
  const BigUint mx = BigUint(x.significand) << (x.exponent - low);
  const BigUint my = BigUint(y.significand) << (y.exponent - low);
  if (x.negative == y.negative) return ToExtended(x.negative, mx + my, low);
  if (mx == my) return {Extended()};  // an exact zero is +0 when rounding to nearest
  return mx > my ? ToExtended(x.negative, mx - my, low) : ToExtended(y.negative, my - mx, low);
}

inline ReferenceOutcome ReferenceMultiply(Extended a, Extended b) {
  using namespace reference_detail;
  if (ReferenceOutcome out; NonNumber(a, b, out)) return out;
  const bool negative = a.IsNegative() != b.IsNegative();
  if (!a.IsFinite() || !b.IsFinite()) {
    return a.IsZero() || b.IsZero() ? InvalidOperation()
                                    : ReferenceOutcome{Extended::Infinity(negative)};
  }
  if (a.IsZero() || b.IsZero()) return {Extended::FromFields(negative, 0, 0)};
  const Exact x = Decompose(a), y = Decompose(b);
  return ToExtended(negative, BigUint(x.significand) * BigUint(y.significand),
                    x.exponent + y.exponent);
}

inline ReferenceOutcome ReferenceDivide(Extended a, Extended b) {
  using namespace reference_detail;
  if (ReferenceOutcome out; NonNumber(a, b, out)) return out;
  const bool negative = a.IsNegative() != b.IsNegative();
  if (!a.IsFinite()) {
    return b.IsFinite() ? ReferenceOutcome{Extended::Infinity(negative)} : InvalidOperation();
  }
  if (!b.IsFinite()) return {Extended::FromFields(negative, 0, 0)};
  if (b.IsZero()) {
    if (a.IsZero()) return InvalidOperation();
    return {Extended::Infinity(negative), false, false, true};
  }
  if (a.IsZero()) return {Extended::FromFields(negative, 0, 0)};
  const Exact x = Decompose(a), y = Decompose(b);
  // 130 more bits than the divisor: the quotient has at least 130 bits, far
  // more than the rounding looks at; a non-zero remainder is the sticky bit.
  constexpr int kExtraBits = 130;
  std::uint64_t remainder = 0;
  const BigUint quotient =
      (BigUint(x.significand) << kExtraBits).DivideBy(y.significand, remainder);
  return ToExtended(negative, quotient, x.exponent - y.exponent - kExtraBits, remainder != 0);
}

struct ReferenceStore {
  bool stored;  // false: the rounded magnitude exceeds the largest Double
  std::uint64_t bits;
  bool invalid = false;
  bool tie = false;  // the value lay exactly halfway between two Doubles
};

inline ReferenceStore ReferenceStoreToDouble(Extended a) {
  using namespace reference_detail;
  const std::uint64_t sign = a.IsNegative() ? kTopBit : 0;
  const std::uint64_t infinity = std::uint64_t{0x7FF} << 52;
  if (a.IsUnsupported()) return {true, std::uint64_t{0xFFF8} << 48, true};
  if (a.IsNaN()) {
    // The top 52 fraction bits, made quiet.
    const std::uint64_t fraction = (a.Significand() & ~kTopBit) >> 11;
    return {true, sign | infinity | fraction | (std::uint64_t{1} << 51), a.IsSignalingNaN()};
  }
  if (!a.IsFinite()) return {true, sign | infinity};
  if (a.Significand() == 0) return {true, sign};
  const Exact x = Decompose(a);
  const Rounded r = RoundExact(BigUint(x.significand), x.exponent, false, 53, -1074);
  if (r.significand == 0) return {true, sign, false, r.tie};
  const int top = static_cast<int>(std::bit_width(r.significand)) - 1 + r.lowBit;
  if (top > 1023) return {false, 0, false, r.tie};
  if (r.significand < (std::uint64_t{1} << 52)) {
    return {true, sign | r.significand, false, r.tie};  // subnormal
  }
  const auto field = static_cast<std::uint64_t>(r.lowBit + 52 + 1023);
  return {true, sign | (field << 52) | (r.significand & ((std::uint64_t{1} << 52) - 1)), false,
          r.tie};
}

}  // namespace dunmere::testing
