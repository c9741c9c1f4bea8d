#include "extended.h"

#include <bit>
#include <utility>

namespace dunmere {
namespace {

__extension__ using uint128 = unsigned __int128;

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleInfinityBits = std::uint64_t{0x7FF} << 52;

// A finite, non-zero operand with its significand normalised (top bit set);
// the exponent is biased and may lie below 1 for subnormal operands.
struct Unpacked {
  bool negative;
  std::int32_t exponent;
  std::uint64_t significand;
};

Unpacked Unpack(Extended a) {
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

int CountLeadingZeros(uint128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high)
                   : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// Shifts right, ORing every bit shifted out into the lowest bit, so that the
// result still tells an exact value from an inexact one.
uint128 ShiftRightJam(uint128 value, std::uint32_t count) {
  if (count == 0) return value;
  if (count >= 128) return value != 0 ? 1 : 0;
  const uint128 lost = value << (128 - count);
  return (value >> count) | (lost != 0 ? 1 : 0);
}

// The one rounding step of the arithmetic: to nearest, ties to even. `kept`
// holds the bits that stay, `extra` the fraction below them (top bit = one
// half). Returns true when the increment carried out of the 64 kept bits.
bool RoundNearestEven(std::uint64_t& kept, std::uint64_t extra) {
  // Computed rather than branched on: which way a result rounds is as good
  // as random, and a mispredicted branch costs more than the arithmetic.
  const bool up = (extra > kTopBit) | ((extra == kTopBit) & ((kept & 1) != 0));
  kept += up;
  return up & (kept == 0);
}

// Rounds significand:extra × 2^(exponent − 16383 − 63) to an Extended. The
// significand has its top bit set; the exponent may be out of range either way.
Extended RoundPack(bool negative, std::int32_t exponent, std::uint64_t significand,
                   std::uint64_t extra, FpFlags& flags) {
  if (exponent <= 0) {
    // Below the normal range: denormalise to the scale of exponent 1, then round.
    const uint128 shifted = ShiftRightJam((uint128{significand} << 64) | extra,
                                          static_cast<std::uint32_t>(1 - exponent));
    significand = static_cast<std::uint64_t>(shifted >> 64);
    RoundNearestEven(significand, static_cast<std::uint64_t>(shifted));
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

// Normalises an exact 128-bit magnitude whose top bit lies at bit 126 when
// its exponent is `exponent`, then rounds it.
Extended NormalizeRoundPack(bool negative, std::int32_t exponent, uint128 magnitude,
                            FpFlags& flags) {
  const int lead = 127 - CountLeadingZeros(magnitude);
  magnitude <<= 127 - lead;
  return RoundPack(negative, exponent + (lead - 126), static_cast<std::uint64_t>(magnitude >> 64),
                   static_cast<std::uint64_t>(magnitude), flags);
}

// Both finite, non-zero and normal: the common case, which skips the tests
// for NaNs, infinities, zeros and subnormals.
bool BothNormal(Extended a, Extended b) {
  const auto normal = [](Extended x) {
    return static_cast<std::uint16_t>(x.BiasedExponent() - 1) < 0x7FFE;
  };
  return normal(a) && normal(b);
}

Extended PropagateNaN(Extended a, Extended b) {
  const Extended nan = a.IsNaN() ? a : b;
  return Extended::FromFields(nan.IsNegative(), nan.BiasedExponent(),
                              nan.Significand() | (kTopBit >> 1));
}

Extended Invalid(FpFlags& flags) {
  flags.invalid = true;
  return Extended::DefaultNaN();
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

Extended Extended::FromDouble(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    return FromFields(negative, kMaxBiasedExponent, kTopBit | (fraction << 11));
  }
  if (exponent == 0) {
    if (fraction == 0) return FromFields(negative, 0, 0);
    // Subnormal Double fraction × 2^−1074: normalise it.
    const int shift = std::countl_zero(fraction);
    return FromFields(negative, static_cast<std::uint16_t>(kBias - 1074 + 63 - shift),
                      fraction << shift);
  }
  return FromFields(negative, static_cast<std::uint16_t>(exponent - 1023 + kBias),
                    kTopBit | (fraction << 11));
}

std::partial_ordering operator<=>(const Extended& a, const Extended& b) {
  if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
  if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
  if (a.IsNegative() != b.IsNegative()) {
    return a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Canonical encodings order by (exponent, significand) in magnitude.
  const auto magnitude = [](const Extended& x) {
    return std::pair(x.BiasedExponent(), x.Significand());
  };
  const std::partial_ordering order = magnitude(a) <=> magnitude(b);
  return a.IsNegative() ? 0 <=> order : order;
}

Extended Add(Extended a, Extended b, FpFlags& flags) {
  if (!BothNormal(a, b)) {
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    if (!a.IsFinite() || !b.IsFinite()) {
      if (!a.IsFinite() && !b.IsFinite() && a.IsNegative() != b.IsNegative()) return Invalid(flags);
      return a.IsFinite() ? b : a;
    }
    if (b.IsZero()) {
      // x + 0 is x; only −0 + −0 keeps the minus sign of a zero.
      return a.IsZero() ? Extended::FromFields(a.IsNegative() && b.IsNegative(), 0, 0) : a;
    }
    if (a.IsZero()) return b;
  }

  Unpacked x = Unpack(a);
  Unpacked y = Unpack(b);
  if (std::pair(x.exponent, x.significand) < std::pair(y.exponent, y.significand)) std::swap(x, y);
  // x has the larger magnitude. Both sit at bit 126, which leaves bit 127
  // for a carry and 63 guard bits below the significand; y loses only bits
  // far below x's last place, kept as a sticky bit.
  const uint128 larger = uint128{x.significand} << 63;
  const uint128 smaller = ShiftRightJam(uint128{y.significand} << 63,
                                        static_cast<std::uint32_t>(x.exponent - y.exponent));
  if (x.negative == y.negative) {
    return NormalizeRoundPack(x.negative, x.exponent, larger + smaller, flags);
  }
  const uint128 difference = larger - smaller;
  if (difference == 0) return Extended();  // x − x is +0 when rounding to nearest
  return NormalizeRoundPack(x.negative, x.exponent, difference, flags);
}

Extended Multiply(Extended a, Extended b, FpFlags& flags) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (!BothNormal(a, b)) {
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    if (!a.IsFinite() || !b.IsFinite()) {
      if (a.IsZero() || b.IsZero()) return Invalid(flags);
      return Extended::Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) return Extended::FromFields(negative, 0, 0);
  }

  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  // The product of two normalised significands is exact in 128 bits, its
  // top bit at 126 or 127.
  const uint128 product = uint128{x.significand} * y.significand;
  return NormalizeRoundPack(negative, x.exponent + y.exponent - Extended::kBias, product, flags);
}

namespace {

struct QuotientRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// high:low ÷ d for high < d, by the hardware (through the compiler's
// 128-bit division).
QuotientRemainder DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t d) {
  const uint128 dividend = (uint128{high} << 64) | low;
  return {static_cast<std::uint64_t>(dividend / d), static_cast<std::uint64_t>(dividend % d)};
}

// The same with the reciprocal of a normalised d, without a division.
QuotientRemainder DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                             std::uint64_t reciprocal) {
  const uint128 estimate = uint128{reciprocal} * high + ((uint128{high + 1} << 64) | low);
  auto quotient = static_cast<std::uint64_t>(estimate >> 64);
  std::uint64_t remainder = low - quotient * d;
  // The estimate is one too high about half the time: corrected by
  // selection, not by a branch that would be mispredicted as often.
  const bool tooHigh = remainder > static_cast<std::uint64_t>(estimate);
  quotient -= tooHigh;
  remainder += tooHigh ? d : 0;
  if (remainder >= d) {  // rare
    ++quotient;
    remainder -= d;
  }
  return {quotient, remainder};
}

// a ÷ b, with b's reciprocal or, where that is 0, by the hardware. (The
// reciprocal of a prepared divisor lies between 1 and 2^64 − 1, never 0.)
Extended DivideImpl(Extended a, Extended b, std::uint64_t reciprocal, FpFlags& flags) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (!BothNormal(a, b)) {
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    if (!a.IsFinite()) return b.IsFinite() ? Extended::Infinity(negative) : Invalid(flags);
    if (!b.IsFinite()) return Extended::FromFields(negative, 0, 0);
    if (b.IsZero()) {
      if (a.IsZero()) return Invalid(flags);
      flags.divideByZero = true;
      return Extended::Infinity(negative);
    }
    if (a.IsZero()) return Extended::FromFields(negative, 0, 0);
  }

  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  // Scale the dividend so that the quotient has exactly 64 bits: x·2^63 when
  // x ≥ y, else x·2^64.
  const bool smaller = x.significand < y.significand;  // selected, not branched on
  const std::int32_t exponent = x.exponent - y.exponent + Extended::kBias - smaller;
  const std::uint64_t high = smaller ? x.significand : x.significand >> 1;
  const std::uint64_t low = smaller ? 0 : x.significand << 63;
  const QuotientRemainder qr = reciprocal != 0 ? DivideWide(high, low, y.significand, reciprocal)
                                               : DivideWide(high, low, y.significand);
  // The remainder says only where the rest lies against one half (twice the
  // remainder against the divisor; past 2^64 it is larger for sure); that is
  // all that rounding, and any later denormalisation, needs of it.
  const bool twiceOverflows = (qr.remainder >> 63) != 0;
  const std::uint64_t twice = qr.remainder << 1;
  const bool half = !twiceOverflows & (twice == y.significand);
  const bool aboveHalf = twiceOverflows | (twice > y.significand);
  const std::uint64_t extra = (static_cast<std::uint64_t>(aboveHalf | half) << 63) |
                              static_cast<std::uint64_t>((qr.remainder != 0) & !half);
  return RoundPack(negative, exponent, qr.quotient, extra, flags);
}

}  // namespace

Extended Divide(Extended a, Extended b, FpFlags& flags) { return DivideImpl(a, b, 0, flags); }

Extended Divide(Extended a, const ConstantDivisor& b, FpFlags& flags) {
  return DivideImpl(a, b.Value(), b.Reciprocal(), flags);
}

std::uint64_t RoundToUnsigned(Extended a) {
  const int exponent = a.Exponent();
  if (a.IsZero() || exponent < -1) return 0;   // below one half
  if (exponent >= 63) return a.Significand();  // no fraction bits left
  const int fractionBits = 63 - exponent;      // 1 … 64
  std::uint64_t integer = fractionBits == 64 ? 0 : a.Significand() >> fractionBits;
  // integer < 2^63 here, so rounding cannot carry out of it.
  RoundNearestEven(integer, a.Significand() << (64 - fractionBits));
  return integer;
}

Extended RoundToInteger(Extended a) {
  if (!a.IsFinite() || a.Exponent() >= 63) return a;  // already an integer
  const Extended rounded = Extended::FromInteger(RoundToUnsigned(a));
  return a.IsNegative() ? -rounded : rounded;
}

bool TryStoreToDouble(Extended a, double& dest) {
  const std::uint64_t sign = a.IsNegative() ? kTopBit : 0;
  if (a.IsZero()) {
    dest = std::bit_cast<double>(sign);
    return true;
  }
  if (!a.IsFinite()) {
    const std::uint64_t payload = (a.Significand() << 1) >> 12;
    dest = std::bit_cast<double>(sign | kDoubleInfinityBits | payload);
    return true;
  }
  const Unpacked x = Unpack(a);
  const std::int32_t exponent = x.exponent - Extended::kBias;  // of the leading bit
  std::uint64_t bits;
  if (exponent >= -1022) {
    if (exponent > 1023) return false;
    std::uint64_t fraction = x.significand >> 11;  // 53 bits, leading bit included
    RoundNearestEven(fraction, x.significand << 53);
    // The leading bit adds one to the exponent field, so a rounding up to the
    // next power of two carries into it by itself.
    bits = (static_cast<std::uint64_t>(exponent + 1022) << 52) + fraction;
    if (bits >= kDoubleInfinityBits) return false;
  } else {
    // Subnormal Double: multiples of 2^−1074, so 11 + (−1022 − exponent)
    // bits of the significand go; rounding may lift it to the smallest normal.
    const auto shift = static_cast<std::uint32_t>(11 + (-1022 - exponent));
    const uint128 shifted = ShiftRightJam(uint128{x.significand} << 64, shift);
    bits = static_cast<std::uint64_t>(shifted >> 64);
    RoundNearestEven(bits, static_cast<std::uint64_t>(shifted));
  }
  dest = std::bit_cast<double>(sign | bits);
  return true;
}

}  // namespace dunmere
