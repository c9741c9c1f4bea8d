// The 80-bit extended value (sign, 15-bit biased exponent, explicit 64-bit
// significand) and its arithmetic, done in integers so that every result is
// the same bit pattern on any host, compiler and optimisation level.
//
// Every operation rounds its exact result once to a 64-bit significand, to
// nearest with ties to even, with gradual underflow below 2^-16382. Overflow
// gives an infinity and raises the sticky overflow flag, as an x87 unit with
// overflow masked would; callers that must trap test the flag.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstdint>

#include "check.h"

namespace dunmere {

// std::bit_cast, which some standard libraries still lack (emscripten's
// libc++ 13); their compilers have the builtin that it stands on.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

// Sticky exception flags, like a floating-point status word: set by the
// operations, cleared only by the caller.
struct FpFlags {
  bool overflow = false;
  bool invalid = false;
  bool divideByZero = false;
};

class Extended {
 public:
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;

  constexpr Extended() = default;  // +0

  // The value significand × 2^(biasedExponent − 16383 − 63), as the fields
  // of the 10-byte format hold it.
  static constexpr Extended FromFields(bool negative, std::uint16_t biasedExponent,
                                       std::uint64_t significand) {
    return Extended(significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) |
                                                            (biasedExponent & 0x7FFF)));
  }
  // The value significand × 2^(exponent − 63): the form "significand S (hex),
  // exponent e" in which powers and constants are written down.
  static constexpr Extended FromSignificand(std::uint64_t significand, int exponent,
                                            bool negative = false) {
    return FromFields(negative, static_cast<std::uint16_t>(exponent + kBias), significand);
  }
  static Extended FromBytes(const std::array<std::uint8_t, 10>& bytes);
  // Exact widening: every Double, subnormal ones included, is a normal Extended.
  static constexpr Extended FromDouble(double value) {
    constexpr std::uint64_t topBit = std::uint64_t{1} << 63;
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
      // Infinities and NaNs, the payload kept bit for bit.
      return FromFields(negative, kMaxBiasedExponent, topBit | (fraction << 11));
    }
    if (exponent == 0) {
      if (fraction == 0) return FromFields(negative, 0, 0);
      // Subnormal Double fraction × 2^−1074: normalise it.
      const int shift = std::countl_zero(fraction);
      return FromFields(negative, static_cast<std::uint16_t>(kBias - 1074 + 63 - shift),
                        fraction << shift);
    }
    return FromFields(negative, static_cast<std::uint16_t>(exponent - 1023 + kBias),
                      topBit | (fraction << 11));
  }
  static constexpr Extended FromInteger(std::uint64_t value) {
    if (value == 0) return Extended();
    const int shift = std::countl_zero(value);
    return FromFields(false, static_cast<std::uint16_t>(kBias + 63 - shift), value << shift);
  }
  static constexpr Extended Infinity(bool negative) {
    return FromFields(negative, kMaxBiasedExponent, std::uint64_t{1} << 63);
  }
  // The x87 "indefinite" NaN, the result of an invalid operation.
  static constexpr Extended DefaultNaN() {
    return FromFields(true, kMaxBiasedExponent, std::uint64_t{3} << 62);
  }

  std::array<std::uint8_t, 10> Bytes() const;  // lowest byte first
  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr std::uint16_t BiasedExponent() const { return signExponent_ & 0x7FFF; }
  constexpr int Exponent() const { return BiasedExponent() - kBias; }
  constexpr bool IsNegative() const { return (signExponent_ & 0x8000) != 0; }
  constexpr bool IsZero() const { return significand_ == 0 && BiasedExponent() == 0; }
  constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiasedExponent; }
  constexpr bool IsNaN() const {
    return !IsFinite() && (significand_ >> 63) != 0 && (significand_ << 1) != 0;
  }
  constexpr bool IsSignalingNaN() const { return IsNaN() && ((significand_ >> 62) & 1) == 0; }
  // Encodings that the format can hold but the arithmetic never makes: a
  // non-zero exponent field with the top significand bit clear (unnormals,
  // pseudo-zeros, pseudo-infinities, pseudo-NaNs). Every operation takes
  // them as an invalid operation and gives the default NaN, as the x87 unit
  // does; pseudo-denormals (exponent field 0, top bit set) are numbers.
  constexpr bool IsUnsupported() const {
    return BiasedExponent() != 0 && (significand_ >> 63) == 0;
  }

  constexpr Extended operator-() const {
    return Extended(significand_, static_cast<std::uint16_t>(signExponent_ ^ 0x8000));
  }
  constexpr Extended Abs() const {
    return Extended(significand_, static_cast<std::uint16_t>(signExponent_ & 0x7FFF));
  }

  // Same sign, exponent and significand: bit identity, unlike operator==,
  // which follows the values (+0 == −0).
  constexpr bool Identical(const Extended& other) const {
    return significand_ == other.significand_ && signExponent_ == other.signExponent_;
  }
  friend std::partial_ordering operator<=>(const Extended& a, const Extended& b);
  friend bool operator==(const Extended& a, const Extended& b) {
    return (a <=> b) == std::partial_ordering::equivalent;
  }

 private:
  constexpr Extended(std::uint64_t significand, std::uint16_t signExponent)
      : significand_(significand), signExponent_(signExponent) {}

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

// A normal, finite divisor with its reciprocal prepared once, so that a
// division by it costs two multiplications instead of a hardware division.
// Division by it gives exactly what Divide gives: the quotient and remainder
// are exact either way (Möller and Granlund, "Improved division by invariant
// integers", 2011).
class ConstantDivisor {
 public:
  // The divisor must be a finite normal number: its reciprocal is taken of
  // a significand with the top bit set, and the division trusts its exponent.
  constexpr explicit ConstantDivisor(Extended divisor)
      : value_(divisor), reciprocal_(Reciprocal(divisor.Significand())) {
    DUNMERE_ASSERT(divisor.IsFinite() && divisor.BiasedExponent() != 0 &&
                   (divisor.Significand() >> 63) != 0);
  }
  constexpr Extended Value() const { return value_; }
  constexpr std::uint64_t Reciprocal() const { return reciprocal_; }

 private:
  // floor((2^128 − 1) / d) − 2^64 for a significand d with its top bit set:
  // the long division of (2^64 − 1 − d)·2^64 + 2^64 − 1 by d, bit by bit,
  // with 64-bit integers only. The quotient fits 64 bits because d ≥ 2^63.
  static constexpr std::uint64_t Reciprocal(std::uint64_t d) {
    std::uint64_t remainder = ~d, quotient = 0;
    for (int bit = 0; bit < 64; ++bit) {
      const bool carry = (remainder >> 63) != 0;  // the shifted remainder exceeds 64 bits
      remainder = (remainder << 1) | 1;           // the next dividend bit is a one
      const bool take = carry || remainder >= d;
      remainder -= take ? d : 0;
      quotient = (quotient << 1) | static_cast<std::uint64_t>(take);
    }
    return quotient;
  }
  Extended value_;
  std::uint64_t reciprocal_;
};

Extended Add(Extended a, Extended b, FpFlags& flags);
Extended Multiply(Extended a, Extended b, FpFlags& flags);
Extended Divide(Extended a, Extended b, FpFlags& flags);
Extended Divide(Extended a, const ConstantDivisor& b, FpFlags& flags);
// Divide(Extended::FromInteger(a), b, flags) for a > 0, without the checks for
// operands that are no normal numbers.
Extended DivideInteger(std::uint64_t a, const ConstantDivisor& b, FpFlags& flags);

// Nearest integer, ties to even; the sign stays (−0.3 gives −0). Exact for
// numbers; NaNs come back quiet, unsupported encodings as the default NaN,
// each with the invalid flag where the x87 unit raises it.
Extended RoundToInteger(Extended a, FpFlags& flags);
Extended RoundToInteger(Extended a);
// The same as a machine integer, for a finite magnitude |a| below 2^64 in a
// supported encoding.
std::uint64_t RoundToUnsigned(Extended a);

// The store to a Double: nearest, ties to even, down to subnormal Doubles and
// zero with the sign kept. Returns false, leaving dest unchanged, when the
// rounded magnitude would exceed the largest Double. NaNs keep the top bits
// of their payload and become quiet; unsupported encodings store the default
// NaN. Both raise the invalid flag where the x87 unit does.
[[nodiscard]] bool TryStoreToDouble(Extended a, double& dest, FpFlags& flags);
[[nodiscard]] bool TryStoreToDouble(Extended a, double& dest);

}  // namespace dunmere
