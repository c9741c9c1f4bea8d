// Exact unsigned big-integer arithmetic: the slow, obviously right reference
// against which constants, parses and the 80-bit values of decimal numbers
// are checked. Test code only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extended.h"

namespace dunmere::testing {

// Holds a non-negative integer of unbounded size and uses it to round exact fractions to Extended
// and to print an Extended exactly. Decimal text becomes a numerator and a denominator, the
// fraction is scaled so that its integer quotient fits the 64-bit significand, and the remainder
// of the long division decides the rounding. The opposite direction turns a binary fraction into a
// decimal one by multiplying with powers of five. Comparison, bit length and the zero test work
// only on numbers without leading zero limbs, so arithmetic that can produce such limbs trims them
// before returning.
class BigUint {
 public:
  BigUint() = default;
  explicit BigUint(std::uint64_t value) {
    // Zero stores no limb at all, which is the form IsZero expects.
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }
  // Works from the left, so "105" passes through 1, 10 and 105. Characters are not checked and
  // must be '0' to '9'; empty text gives zero.
  static BigUint FromDecimal(std::string_view digits) {
    BigUint result;
    for (char c : digits) result.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    return result;
  }
  static BigUint Power(std::uint32_t base, int exponent) {
    BigUint result(1);
    for (int i = 0; i < exponent; ++i) result.MultiplyAdd(base, 0);
    return result;
  }

  bool IsZero() const { return limbs_.empty(); }
  int BitLength() const {
    if (limbs_.empty()) return 0;
    // The builtin is undefined for 0, so this relies on a nonzero top limb. For 2^32 the limbs are
    // {0, 1}, giving 32 + 32 - 31 = 33.
    return static_cast<int>(32 * (limbs_.size() - 1)) + 32 - __builtin_clz(limbs_.back());
  }
  bool Bit(int index) const {
    const auto limb = static_cast<std::size_t>(index / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
  }
  std::uint64_t Low64() const {
    std::uint64_t value = 0;
    for (std::size_t i = std::min<std::size_t>(limbs_.size(), 2); i-- > 0;)
      value = value << 32 | limbs_[i];
    return value;
  }

  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    // Zero has no limbs to loop over, so the addend arrives here as its first limb.
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }
  BigUint operator*(const BigUint& other) const {
    BigUint result;
    result.limbs_.assign(limbs_.size() + other.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
        // Cannot overflow: (2^32-1)^2 plus twice (2^32-1) is exactly 2^64-1.
        const std::uint64_t t =
            std::uint64_t{limbs_[i]} * other.limbs_[j] + result.limbs_[i + j] + carry;
        result.limbs_[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      // Earlier rows reached at most the slot below this one, so assigning the carry loses
      // nothing.
      result.limbs_[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    result.Trim();
    return result;
  }
  BigUint operator<<(int bits) const {
    if (IsZero()) return {};
    BigUint result;
    result.limbs_.assign(static_cast<std::size_t>(bits / 32), 0);
    const int shift = bits % 32;
    std::uint32_t carry = 0;
    for (auto limb : limbs_) {
      // A 32-bit value must not be shifted by 32, so whole-limb shifts are handled apart here and
      // in the carry. No trim is needed: if the top limb shifts to zero, its bits are all in the
      // carry pushed last.
      result.limbs_.push_back(shift == 0 ? limb : (limb << shift) | carry);
      carry = shift == 0 ? 0 : limb >> (32 - shift);
    }
    if (carry != 0) result.limbs_.push_back(carry);
    return result;
  }
  BigUint operator>>(int bits) const {
    BigUint result;
    const auto skip = static_cast<std::size_t>(bits / 32);
    const int shift = bits % 32;
    for (std::size_t i = skip; i < limbs_.size(); ++i) {
      const std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      result.limbs_.push_back(shift == 0 ? limbs_[i]
                                         : (limbs_[i] >> shift) | (next << (32 - shift)));
    }
    result.Trim();
    return result;
  }
  // Whether any of the lowest `bits` bits is set.
  bool AnyBitBelow(int bits) const {
    for (int i = 0; i < bits; ++i) {
      if (Bit(i)) return true;
    }
    return false;
  }
  BigUint operator+(const BigUint& other) const {
    BigUint result = *this;
    // The extra limb takes the final carry; it is trimmed when it stays zero.
    result.limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < result.limbs_.size(); ++i) {
      carry += std::uint64_t{result.limbs_[i]} + (i < other.limbs_.size() ? other.limbs_[i] : 0);
      result.limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    result.Trim();
    return result;
  }
  // Long division by a 64-bit divisor, one bit at a time, with 64-bit
  // integers only (no host 128-bit type).
  BigUint DivideBy(std::uint64_t divisor, std::uint64_t& remainder) const {
    BigUint quotient;
    remainder = 0;
    for (int i = BitLength() - 1; i >= 0; --i) {
      // The remainder is below the divisor, which must be nonzero, but doubling it can need 65
      // bits. The bit about to be lost is saved here; when it is set the divisor surely fits, and
      // the wrapping subtraction still gives the right remainder.
      const bool carry = (remainder >> 63) != 0;
      remainder = (remainder << 1) | static_cast<std::uint64_t>(Bit(i));
      const bool take = carry || remainder >= divisor;
      if (take) remainder -= divisor;
      quotient = quotient << 1;
      if (take) quotient.MultiplyAdd(1, 1);
    }
    return quotient;
  }
  BigUint operator-(const BigUint& other) const {  // requires *this >= other
    BigUint result = *this;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < result.limbs_.size(); ++i) {
      std::int64_t t =
          std::int64_t{result.limbs_[i]} - borrow - (i < other.limbs_.size() ? other.limbs_[i] : 0);
      borrow = t < 0;
      // A negative t is at least -2^32, so adding 2^32 brings it back into limb range.
      result.limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
    }
    result.Trim();
    return result;
  }
  friend std::strong_ordering operator<=>(const BigUint& a, const BigUint& b) {
    // More limbs means a larger number only because the top limb is never zero.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
  }
  friend bool operator==(const BigUint& a, const BigUint& b) = default;

  std::string ToDecimal() const {
    if (IsZero()) return "0";
    BigUint rest = *this;
    std::string digits;
    while (!rest.IsZero()) {
      std::uint64_t remainder = 0;
      for (std::size_t i = rest.limbs_.size(); i-- > 0;) {
        const std::uint64_t t = remainder << 32 | rest.limbs_[i];
        // The running remainder is at most 9, so the quotient fits in 32 bits. Each pass yields
        // the lowest digit, hence the reversal at the end.
        rest.limbs_[i] = static_cast<std::uint32_t>(t / 10);
        remainder = t % 10;
      }
      rest.Trim();
      digits.push_back(static_cast<char>('0' + remainder));
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  // Least significant limb first, base 2^32.
  std::vector<std::uint32_t> limbs_;
};

// The Extended nearest to numerator / denominator (ties to even), with the
// subnormal range; infinity where it exceeds the largest finite value.
inline Extended NearestExtended(const BigUint& numerator, const BigUint& denominator,
                                bool negative = false) {
  if (numerator.IsZero()) return Extended::FromFields(negative, 0, 0);
  // e: the power of two of the leading bit of the quotient.
  int e = numerator.BitLength() - denominator.BitLength();
  // The difference of bit lengths is either right or one too high. For 1/3 it is 1 - 2 = -1; since
  // 2 < 3, e becomes -2, matching 1/3 = 1.33 × 2^-2.
  if (e >= 0 ? numerator < (denominator << e) : (numerator << -e) < denominator) --e;
  // Puts the quotient's leading bit at position 63, or lower for subnormals. For 1/3 the scale is
  // 65.
  const int scale = 63 - std::max(e, 1 - Extended::kBias);  // subnormals share one scale
  const BigUint scaledNumerator = scale >= 0 ? numerator << scale : numerator;
  const BigUint scaledDenominator = scale >= 0 ? denominator : denominator << -scale;
  // Long division for the at most 64 bits of the quotient.
  BigUint rest = scaledNumerator;
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const BigUint step = scaledDenominator << bit;
    if (rest >= step) {
      rest = rest - step;
      quotient |= std::uint64_t{1} << bit;
    }
  }
  const BigUint twice = rest << 1;
  int exponent = 63 - scale;
  // Comparing twice the remainder with the denominator tests against one half without fractions.
  if (twice > scaledDenominator || (twice == scaledDenominator && (quotient & 1) != 0)) {
    // Rounding up all ones wraps to 0, standing for 2^64, which is 2^63 with the next exponent.
    if (++quotient == 0) {
      quotient = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  // Tested after rounding, so a value that rounds up past the largest finite one also becomes
  // infinity.
  if (exponent > Extended::kBias) return Extended::Infinity(negative);
  // A subnormal that rounded up to 2^63 has its top bit set and leaves as the smallest normal
  // number instead.
  if ((quotient >> 63) == 0) return Extended::FromFields(negative, 0, quotient);
  return Extended::FromSignificand(quotient, exponent, negative);
}

// The Extended nearest to a decimal number given as digits × 10^power.
inline Extended NearestExtended(std::string_view digits, int power, bool negative = false) {
  BigUint numerator = BigUint::FromDecimal(digits);
  BigUint denominator(1);
  // A negative power goes into the denominator, so "15" with power -1 stays the exact fraction
  // 15/10.
  if (power >= 0)
    numerator = numerator * BigUint::Power(10, power);
  else
    denominator = BigUint::Power(10, -power);
  return NearestExtended(numerator, denominator, negative);
}

// The exact decimal value of a finite Extended, as digits with a point.
inline std::string ExactDecimal(Extended value) {
  // The significand is read as an integer, hence the 63. Biased exponent 0 shares the scale of 1.
  const int shift =
      (value.BiasedExponent() == 0 ? 1 : value.BiasedExponent()) - Extended::kBias - 63;
  const BigUint significand(value.Significand());
  std::string text;
  if (shift >= 0) {
    text = (significand << shift).ToDecimal();
  } else {
    // significand × 2^shift = significand × 5^−shift / 10^−shift
    const int places = -shift;
    std::string digits = (significand * BigUint::Power(5, places)).ToDecimal();
    if (digits.size() <= static_cast<std::size_t>(places)) {
      // Leaves at least one digit before the point: 25 with 3 places becomes 0025, then 0.025.
      digits = std::string(places + 1 - digits.size(), '0').append(digits);
    }
    const std::size_t point = digits.size() - static_cast<std::size_t>(places);
    text.append(digits, 0, point).append(1, '.').append(digits, point);
    while (text.back() == '0') text.pop_back();
    // Stripping zeros stops at the point, so zeros of the integer part survive; a whole number
    // then loses the bare point.
    if (text.back() == '.') text.pop_back();
  }
  return (value.IsNegative() ? "-" : "") + text;
}

}  // namespace dunmere::testing
