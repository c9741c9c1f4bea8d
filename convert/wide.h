// The 128-bit unsigned arithmetic that the 80-bit operations need, for the
// engine's own sources only: the compiler's unsigned __int128 where it has
// one, otherwise a pair of 64-bit halves with the same operators. Either way
// the results are the same bits; DUNMERE_NO_INT128 forces the pair, so that
// its path is built and tested on any compiler.
//
// The primitives and their preconditions:
//   Make128(high, low), High64(x), Low64(x)   assembling and taking apart
//   Multiply64(a, b)                          the exact 128-bit product
//   CountLeadingZeros(x)                      x must not be zero
//   x << n, x >> n                            0 ≤ n ≤ 127
//   DivideWide(high, low, d)                  d normalised (top bit set), high < d
#pragma once

#include <bit>
#include <cstdint>

#include "check.h"

#if defined(__SIZEOF_INT128__) && !defined(DUNMERE_NO_INT128)
#define DUNMERE_HAVE_INT128 1
#else
#define DUNMERE_HAVE_INT128 0
#endif

namespace dunmere::wide {

#if DUNMERE_HAVE_INT128

__extension__ using UInt128 = unsigned __int128;

constexpr UInt128 Make128(std::uint64_t high, std::uint64_t low) {
  return (UInt128{high} << 64) | low;
}
constexpr std::uint64_t High64(UInt128 x) { return static_cast<std::uint64_t>(x >> 64); }
constexpr std::uint64_t Low64(UInt128 x) { return static_cast<std::uint64_t>(x); }
constexpr UInt128 Multiply64(std::uint64_t a, std::uint64_t b) { return UInt128{a} * b; }

#else

// Two 64-bit halves with the operators that the engine uses of a 128-bit integer.
class UInt128 {
 public:
  constexpr UInt128() = default;
  constexpr UInt128(std::uint64_t low) : low_(low) {}  // NOLINT: widening, as for a built-in
  constexpr UInt128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

  constexpr std::uint64_t High() const { return high_; }
  constexpr std::uint64_t Low() const { return low_; }

  friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return {a.high_ + b.high_ + (low < a.low_), low};
  }
  friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    return {a.high_ - b.high_ - (a.low_ < b.low_), a.low_ - b.low_};
  }
  friend constexpr UInt128 operator|(UInt128 a, UInt128 b) {
    return {a.high_ | b.high_, a.low_ | b.low_};
  }
  friend constexpr UInt128 operator<<(UInt128 a, int n) {
    DUNMERE_ASSERT(n >= 0 && n < 128);
    if (n == 0) return a;
    if (n >= 64) return {a.low_ << (n - 64), 0};
    return {(a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n};
  }
  friend constexpr UInt128 operator>>(UInt128 a, int n) {
    DUNMERE_ASSERT(n >= 0 && n < 128);
    if (n == 0) return a;
    if (n >= 64) return {0, a.high_ >> (n - 64)};
    return {a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n))};
  }
  UInt128& operator<<=(int n) { return *this = *this << n; }
  friend constexpr bool operator==(UInt128 a, UInt128 b) = default;

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

constexpr UInt128 Make128(std::uint64_t high, std::uint64_t low) { return {high, low}; }
constexpr std::uint64_t High64(UInt128 x) { return x.High(); }
constexpr std::uint64_t Low64(UInt128 x) { return x.Low(); }

inline UInt128 Multiply64(std::uint64_t a, std::uint64_t b) {
  // Four 32 × 32-bit products (schoolbook), the middle ones summed with their carries.
  const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

#endif

inline int CountLeadingZeros(UInt128 x) {
  DUNMERE_ASSERT(!(x == UInt128{0}));
  const std::uint64_t high = High64(x);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(Low64(x));
}

struct QuotientRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// high:low ÷ d for a normalised d and high < d, so that the quotient fits 64 bits.
inline QuotientRemainder DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t d) {
  DUNMERE_ASSERT((d >> 63) != 0 && high < d);
#if DUNMERE_HAVE_INT128
  const UInt128 dividend = Make128(high, low);
  return {static_cast<std::uint64_t>(dividend / d), static_cast<std::uint64_t>(dividend % d)};
#else
  // Long division in base 2^32, two quotient digits, each estimated from the
  // divisor's top digit and corrected at most twice (Knuth's algorithm D, as
  // Hacker's Delight writes it for 128/64 bits, "divlu").
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFF;
  const std::uint64_t low1 = low >> 32, low0 = low & 0xFFFFFFFF;
  const auto digit = [&](std::uint64_t partial, std::uint64_t next) {
    std::uint64_t q = partial / d1;
    std::uint64_t rest = partial - q * d1;
    while (q >= kBase || q * d0 > ((rest << 32) | next)) {
      --q;
      rest += d1;
      if (rest >= kBase) break;
    }
    return q;
  };
  const std::uint64_t q1 = digit(high, low1);
  const std::uint64_t middle = ((high << 32) | low1) - q1 * d;  // below d
  const std::uint64_t q0 = digit(middle, low0);
  return {(q1 << 32) | q0, ((middle << 32) | low0) - q0 * d};
#endif
}

}  // namespace dunmere::wide
