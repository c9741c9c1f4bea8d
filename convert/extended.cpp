#include "extended.h"

#include <bit>
#include <utility>

#include "wide.h"

namespace dunmere {
namespace {

using wide::CountLeadingZeros;
using wide::High64;
using wide::Low64;
using wide::Make128;
using wide::UInt128;

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = kTopBit >> 1;
constexpr std::uint64_t kDoubleInfinityBits = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t kDoubleDefaultNaNBits = std::uint64_t{0xFFF8} << 48;

// A finite, non-zero operand with its significand normalised (top bit set);
// the exponent is biased and may lie below 1 for subnormal operands.
struct Unpacked {
  bool negative;
  std::int32_t exponent;
  std::uint64_t significand;
};

// Takes a finite, non-zero operand in a supported encoding: a normal number,
// a subnormal one, or a pseudo-denormal (exponent field 0 with the top bit
// set), which counts as exponent 1 as it does on the x87 unit.
Unpacked Unpack(Extended a) {
  DUNMERE_ASSERT(a.Significand() != 0 && a.IsFinite() && !a.IsUnsupported());
  std::int32_t exponent = a.BiasedExponent();
  std::uint64_t significand = a.Significand();
  if (exponent == 0) {
    // Subnormal numbers share the scale of exponent 1.
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    exponent = 1 - shift;
  }
  return {a.IsNegative(), exponent, significand};
}

// Shifts right, ORing every bit shifted out into the lowest bit, so that the
// result still tells an exact value from an inexact one.
UInt128 ShiftRightJam(UInt128 value, std::uint32_t count) {
  if (count == 0) return value;
  if (count >= 128) return value == UInt128{0} ? 0 : 1;
  const UInt128 lost = value << static_cast<int>(128 - count);
  return (value >> static_cast<int>(count)) | UInt128{lost == UInt128{0} ? 0u : 1u};
}

// The one rounding step of the arithmetic: to nearest, ties to even. `kept`
// holds the bits that stay, `extra` the fraction below them (top bit = one
// half). Returns true when the increment carried out of the 64 kept bits.
bool RoundNearestEven(std::uint64_t& kept, std::uint64_t extra) {
  // Computed rather than branched on: which way a result rounds is as good
  // as random, and a mispredicted branch costs more than the arithmetic.
  // Above one half, or at one half with an odd integer: above one half less
  // the integer's last bit.
  const bool up = extra > kTopBit - (kept & 1);
  kept += up;
  return up & (kept == 0);
}

// RoundPack for results that leave the normal range, below or (perhaps
// after rounding) above it: rare, and kept out of the common path.
Extended RoundPackOutsideNormal(bool negative, std::int32_t exponent, std::uint64_t significand,
                                std::uint64_t extra, FpFlags& flags) {
  if (exponent <= 0) {
    // Below the normal range: denormalise to the scale of exponent 1, then round.
    const UInt128 shifted =
        ShiftRightJam(Make128(significand, extra), static_cast<std::uint32_t>(1 - exponent));
    significand = High64(shifted);
    RoundNearestEven(significand, Low64(shifted));
    // Rounding up into the top bit makes it the smallest normal number.
    const std::uint16_t biased = (significand & kTopBit) != 0 ? 1 : 0;
    return Extended::FromFields(negative, biased, significand);
  }
  if (RoundNearestEven(significand, extra)) {
    significand = kTopBit;
    ++exponent;
  }
  if (exponent >= Extended::kMaxBiasedExponent) {
    flags.overflow = true;
    return Extended::Infinity(negative);
  }
  return Extended::FromFields(negative, static_cast<std::uint16_t>(exponent), significand);
}

// Rounds significand:extra × 2^(exponent − 16383 − 63) to an Extended. The
// significand has its top bit set; the exponent may be out of range either way.
inline Extended RoundPack(bool negative, std::int32_t exponent, std::uint64_t significand,
                          std::uint64_t extra, FpFlags& flags) {
  // Normal, and still normal if rounding carries into the exponent.
  if (static_cast<std::uint32_t>(exponent - 1) >= Extended::kMaxBiasedExponent - 2) {
    return RoundPackOutsideNormal(negative, exponent, significand, extra, flags);
  }
  if (RoundNearestEven(significand, extra)) {
    significand = kTopBit;
    ++exponent;
  }
  return Extended::FromFields(negative, static_cast<std::uint16_t>(exponent), significand);
}

// Normalises an exact 128-bit magnitude whose top bit lies at bit 126 when
// its exponent is `exponent`, then rounds it.
Extended NormalizeRoundPack(bool negative, std::int32_t exponent, UInt128 magnitude,
                            FpFlags& flags) {
  const int lead = 127 - CountLeadingZeros(magnitude);
  magnitude <<= 127 - lead;
  return RoundPack(negative, exponent + (lead - 126), High64(magnitude), Low64(magnitude), flags);
}

// Both finite, non-zero and normal: the common case, which skips the tests
// for NaNs, infinities, zeros, subnormals and unsupported encodings.
bool BothNormal(Extended a, Extended b) {
  const auto normal = [](Extended x) {
    return static_cast<std::uint16_t>(x.BiasedExponent() - 1) < 0x7FFE &&
           (x.Significand() >> 63) != 0;
  };
  return normal(a) && normal(b);
}

// A pseudo-denormal in the encoding that the arithmetic gives it: exponent
// field 1. Every other supported encoding is its own canonical form.
Extended Canonical(Extended a) {
  const bool pseudoDenormal = a.BiasedExponent() == 0 && (a.Significand() >> 63) != 0;
  return pseudoDenormal ? Extended::FromFields(a.IsNegative(), 1, a.Significand()) : a;
}

Extended Quiet(Extended nan) {
  return Extended::FromFields(nan.IsNegative(), nan.BiasedExponent(),
                              nan.Significand() | kQuietBit);
}

// The NaN that an operation with a NaN operand gives, as the x87 unit picks
// it: a quiet NaN before a signalling one, else the larger significand, else
// the positive one; always made quiet. A signalling NaN is an invalid operation.
Extended PropagateNaN(Extended a, Extended b, FpFlags& flags) {
  if (a.IsSignalingNaN() || b.IsSignalingNaN()) flags.invalid = true;
  if (!a.IsNaN()) return Quiet(b);
  if (!b.IsNaN()) return Quiet(a);
  if (a.IsSignalingNaN() != b.IsSignalingNaN()) return Quiet(a.IsSignalingNaN() ? b : a);
  if (a.Significand() != b.Significand()) return Quiet(a.Significand() > b.Significand() ? a : b);
  return Quiet(a.IsNegative() ? b : a);
}

Extended Invalid(FpFlags& flags) {
  flags.invalid = true;
  return Extended::DefaultNaN();
}

// What the x87 unit gives first when either operand is not a number it
// computes with: the default NaN for an unsupported encoding, then NaN
// propagation. Returns false when both are numbers.
bool NonNumberOperand(Extended a, Extended b, FpFlags& flags, Extended& result) {
  if (a.IsUnsupported() || b.IsUnsupported()) {
    result = Invalid(flags);
    return true;
  }
  if (a.IsNaN() || b.IsNaN()) {
    result = PropagateNaN(a, b, flags);
    return true;
  }
  return false;
}

}  // namespace

Extended Extended::FromBytes(const std::array<std::uint8_t, 10>& bytes) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  return Extended(significand, static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8)));
}

std::array<std::uint8_t, 10> Extended::Bytes() const {
  std::array<std::uint8_t, 10> bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(significand_ >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(signExponent_);
  bytes[9] = static_cast<std::uint8_t>(signExponent_ >> 8);
  return bytes;
}

std::partial_ordering operator<=>(const Extended& a, const Extended& b) {
  if (a.IsNaN() || b.IsNaN() || a.IsUnsupported() || b.IsUnsupported()) {
    return std::partial_ordering::unordered;
  }
  if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
  if (a.IsNegative() != b.IsNegative()) {
    return a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Canonical encodings order by exponent, then significand, in magnitude.
  const std::partial_ordering order = a.BiasedExponent() != b.BiasedExponent()
                                          ? a.BiasedExponent() <=> b.BiasedExponent()
                                          : a.Significand() <=> b.Significand();
  return a.IsNegative() ? 0 <=> order : order;
}

Extended Add(Extended a, Extended b, FpFlags& flags) {
  if (!BothNormal(a, b)) {
    if (Extended special; NonNumberOperand(a, b, flags, special)) return special;
    if (!a.IsFinite() || !b.IsFinite()) {
      if (!a.IsFinite() && !b.IsFinite() && a.IsNegative() != b.IsNegative()) return Invalid(flags);
      return a.IsFinite() ? b : a;
    }
    if (b.IsZero()) {
      // x + 0 is x; only −0 + −0 keeps the minus sign of a zero.
      return a.IsZero() ? Extended::FromFields(a.IsNegative() && b.IsNegative(), 0, 0)
                        : Canonical(a);
    }
    if (a.IsZero()) return Canonical(b);
  }

  Unpacked x = Unpack(a);
  Unpacked y = Unpack(b);
  if (std::pair(x.exponent, x.significand) < std::pair(y.exponent, y.significand)) std::swap(x, y);
  // x has the larger magnitude. Both sit at bit 126, which leaves bit 127
  // for a carry and 63 guard bits below the significand; y loses only bits
  // far below x's last place, kept as a sticky bit.
  const UInt128 larger = UInt128{x.significand} << 63;
  const UInt128 smaller = ShiftRightJam(UInt128{y.significand} << 63,
                                        static_cast<std::uint32_t>(x.exponent - y.exponent));
  if (x.negative == y.negative) {
    return NormalizeRoundPack(x.negative, x.exponent, larger + smaller, flags);
  }
  const UInt128 difference = larger - smaller;
  if (difference == UInt128{0}) return Extended();  // x − x is +0 when rounding to nearest
  return NormalizeRoundPack(x.negative, x.exponent, difference, flags);
}

Extended Multiply(Extended a, Extended b, FpFlags& flags) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (!BothNormal(a, b)) {
    if (Extended special; NonNumberOperand(a, b, flags, special)) return special;
    if (!a.IsFinite() || !b.IsFinite()) {
      if (a.IsZero() || b.IsZero()) return Invalid(flags);
      return Extended::Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) return Extended::FromFields(negative, 0, 0);
  }

  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  // The product of two normalised significands is exact in 128 bits, its
  // top bit at 126 or 127: a shift by one or none normalises it, done by
  // arithmetic, since which of the two is as good as random.
  const UInt128 product = wide::Multiply64(x.significand, y.significand);
  const std::uint64_t shift = ~High64(product) >> 63;
  const std::uint64_t high = (High64(product) << shift) | ((Low64(product) >> 63) & shift);
  const std::uint64_t low = Low64(product) << shift;
  return RoundPack(negative,
                   x.exponent + y.exponent - Extended::kBias + 1 - static_cast<int>(shift), high,
                   low, flags);
}

namespace {

using wide::QuotientRemainder;

// The same with the reciprocal of a normalised d, without a division.
QuotientRemainder DivideWideByReciprocal(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                         std::uint64_t reciprocal) {
  // The quotient fits 64 bits only below a divisor with its top bit set.
  DUNMERE_ASSERT((d >> 63) != 0 && high < d);
  const UInt128 estimate = wide::Multiply64(reciprocal, high) + Make128(high + 1, low);
  std::uint64_t quotient = High64(estimate);
  std::uint64_t remainder = low - quotient * d;
  // The estimate is one too high about half the time: corrected by
  // selection, not by a branch that would be mispredicted as often.
  const bool tooHigh = remainder > Low64(estimate);
  quotient -= tooHigh;
  remainder += tooHigh ? d : 0;
  if (remainder >= d) {  // rare
    ++quotient;
    remainder -= d;
  }
  return {quotient, remainder};
}

// x ÷ y for two finite, non-zero operands as Unpack gives them, with y's
// reciprocal (a prepared divisor) or by the hardware (reciprocal unused).
template <bool prepared>
inline Extended DivideUnpacked(bool negative, Unpacked x, Unpacked y, std::uint64_t reciprocal,
                               FpFlags& flags) {
  // Scale the dividend so that the quotient has exactly 64 bits: x·2^63 when
  // x ≥ y, else x·2^64. Which one is as good as random, so it is computed by
  // masks and shifts, not branched on.
  const std::uint64_t notSmaller = x.significand >= y.significand;
  const std::int32_t exponent =
      x.exponent - y.exponent + Extended::kBias - 1 + static_cast<std::int32_t>(notSmaller);
  const std::uint64_t high = x.significand >> notSmaller;
  const std::uint64_t low = (x.significand << 63) & (0 - notSmaller);
  QuotientRemainder qr;
  if constexpr (prepared) {
    qr = DivideWideByReciprocal(high, low, y.significand, reciprocal);
  } else {
    qr = wide::DivideWide(high, low, y.significand);
  }
  // The remainder says only where the rest lies against one half (the
  // remainder against the divisor less it); that is all that rounding, and
  // any later denormalisation, needs of it.
  const std::uint64_t rest = y.significand - qr.remainder;  // the divisor less the remainder, ≥ 1
  const bool half = qr.remainder == rest;
  const bool aboveHalf = qr.remainder > rest;
  const std::uint64_t extra = (static_cast<std::uint64_t>(aboveHalf | half) << 63) |
                              static_cast<std::uint64_t>((qr.remainder != 0) & !half);
  return RoundPack(negative, exponent, qr.quotient, extra, flags);
}

// a ÷ b, with b's reciprocal or by the hardware.
template <bool prepared>
Extended DivideImpl(Extended a, Extended b, std::uint64_t reciprocal, FpFlags& flags) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (!BothNormal(a, b)) {
    if (Extended special; NonNumberOperand(a, b, flags, special)) return special;
    if (!a.IsFinite()) return b.IsFinite() ? Extended::Infinity(negative) : Invalid(flags);
    if (!b.IsFinite()) return Extended::FromFields(negative, 0, 0);
    if (b.IsZero()) {
      if (a.IsZero()) return Invalid(flags);
      flags.divideByZero = true;
      return Extended::Infinity(negative);
    }
    if (a.IsZero()) return Extended::FromFields(negative, 0, 0);
  }
  return DivideUnpacked<prepared>(negative, Unpack(a), Unpack(b), reciprocal, flags);
}

}  // namespace

Extended Divide(Extended a, Extended b, FpFlags& flags) {
  return DivideImpl<false>(a, b, 0, flags);
}

Extended Divide(Extended a, const ConstantDivisor& b, FpFlags& flags) {
  return DivideImpl<true>(a, b.Value(), b.Reciprocal(), flags);
}

Extended DivideInteger(std::uint64_t a, const ConstantDivisor& b, FpFlags& flags) {
  DUNMERE_ASSERT(a != 0);
  const int shift = std::countl_zero(a);
  const Unpacked x{false, Extended::kBias + 63 - shift, a << shift};
  return DivideUnpacked<true>(false, x, Unpack(b.Value()), b.Reciprocal(), flags);
}

std::uint64_t RoundToUnsigned(Extended a) {
  DUNMERE_ASSERT(!a.IsUnsupported());
  const int exponent = a.Exponent();
  if (a.IsZero() || exponent < -1) return 0;   // below one half
  if (exponent >= 63) return a.Significand();  // no fraction bits left
  const int fractionBits = 63 - exponent;      // 1 … 64
  std::uint64_t integer = fractionBits == 64 ? 0 : a.Significand() >> fractionBits;
  // integer < 2^63 here, so rounding cannot carry out of it.
  RoundNearestEven(integer, a.Significand() << (64 - fractionBits));
  return integer;
}

Extended RoundToInteger(Extended a, FpFlags& flags) {
  if (a.IsUnsupported()) return Invalid(flags);
  if (a.IsNaN()) {
    flags.invalid |= a.IsSignalingNaN();
    return Quiet(a);
  }
  if (!a.IsFinite() || a.Exponent() >= 63) return a;  // already an integer
  const Extended rounded = Extended::FromInteger(RoundToUnsigned(a));
  return a.IsNegative() ? -rounded : rounded;
}

Extended RoundToInteger(Extended a) {
  FpFlags flags;
  return RoundToInteger(a, flags);
}

namespace {

// Rounds a finite, non-zero magnitude to the bits of a Double: nearest, ties
// to even, down to subnormal Doubles and zero. Returns false when the rounded
// magnitude exceeds the largest Double.
bool RoundPackToDouble(Unpacked x, std::uint64_t& bits) {
  const std::int32_t exponent = x.exponent - Extended::kBias;  // of the leading bit
  if (exponent >= -1022) {
    if (exponent > 1023) return false;
    std::uint64_t fraction = x.significand >> 11;  // 53 bits, leading bit included
    RoundNearestEven(fraction, x.significand << 53);
    // The leading bit adds one to the exponent field, so a rounding up to the
    // next power of two carries into it by itself.
    bits = (static_cast<std::uint64_t>(exponent + 1022) << 52) + fraction;
    return bits < kDoubleInfinityBits;
  }
  // Subnormal Double: multiples of 2^−1074, so 11 + (−1022 − exponent) bits
  // of the significand go; rounding may lift it to the smallest normal.
  const auto shift = static_cast<std::uint32_t>(11 + (-1022 - exponent));
  const UInt128 shifted = ShiftRightJam(Make128(x.significand, 0), shift);
  bits = High64(shifted);
  RoundNearestEven(bits, Low64(shifted));
  return true;
}

}  // namespace

bool TryStoreToDouble(Extended a, double& dest, FpFlags& flags) {
  const std::uint64_t sign = a.IsNegative() ? kTopBit : 0;
  std::uint64_t bits = 0;
  if (a.IsUnsupported()) {
    flags.invalid = true;
    bits = kDoubleDefaultNaNBits;
  } else if (a.IsNaN()) {
    // The payload's top bits go along; the result is always a quiet NaN.
    flags.invalid |= a.IsSignalingNaN();
    bits = sign | kDoubleInfinityBits | ((a.Significand() << 1) >> 12) | (kQuietBit >> 11);
  } else if (!a.IsFinite()) {
    bits = sign | kDoubleInfinityBits;
  } else if (a.Significand() == 0) {
    bits = sign;
  } else {
    if (!RoundPackToDouble(Unpack(a), bits)) return false;
    bits |= sign;
  }
  dest = BitCast<double>(bits);
  return true;
}

bool TryStoreToDouble(Extended a, double& dest) {
  FpFlags flags;
  return TryStoreToDouble(a, dest, flags);
}

}  // namespace dunmere
