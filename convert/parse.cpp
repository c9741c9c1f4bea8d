#include "parse.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "number_format.h"
#include "pow10.h"

namespace dunmere {
namespace {

constexpr std::array<Extended, 10> kDigits = [] {
  std::array<Extended, 10> digits{};
  for (std::uint64_t d = 0; d < 10; ++d) digits[d] = Extended::FromInteger(d);
  return digits;
}();
constexpr Extended kTen = Extended::FromInteger(10);

// Exponent digits are taken while the value read so far is below this; a
// digit left over then makes the text invalid.
constexpr int kExponentDigitCutoff = 500;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digit accumulator: A := A × 10, then A := A + d, each rounded. While
// the digits read form an integer below 2^64 both steps are exact, so that
// stretch runs in a machine integer with the same result.
class DigitAccumulator {
 public:
  // Takes the run of digits that starts at p; returns where it ends.
  const char* TakeDigits(const char* p, const char* end, FpFlags& flags) {
    if constexpr (std::endian::native == std::endian::little) {
      // Eight digits at a time while the machine integer has room for them.
      while (!wide_ && end - p >= 8 && small_ <= kMostForEightDigits) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        if (!AreEightDigits(chunk)) break;
        small_ = small_ * 100'000'000 + EightDigitsValue(chunk);
        p += 8;
      }
    }
    for (; p != end && IsDigit(*p); ++p) Take(*p, flags);
    return p;
  }

  Extended Value() const { return wide_ ? value_ : Extended::FromInteger(small_); }

 private:
  // Up to these values, small_ × 10 + 9 and small_ × 10^8 + 99999999 still fit.
  static constexpr std::uint64_t kMostForTenfold =
      (std::numeric_limits<std::uint64_t>::max() - 9) / 10;
  static constexpr std::uint64_t kMostForEightDigits =
      (std::numeric_limits<std::uint64_t>::max() - 99'999'999) / 100'000'000;

  // Eight ASCII digits loaded lowest byte first.
  static bool AreEightDigits(std::uint64_t chunk) {
    return (((chunk + 0x4646464646464646) | (chunk - 0x3030303030303030)) & 0x8080808080808080) ==
           0;
  }
  static std::uint64_t EightDigitsValue(std::uint64_t chunk) {
    chunk -= 0x3030303030303030;
    chunk = (chunk * 10) + (chunk >> 8);  // pairs of digits
    return (((chunk & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
  }

  void Take(char c, FpFlags& flags) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (!wide_) {
      if (small_ <= kMostForTenfold) {
        small_ = small_ * 10 + digit;
        return;
      }
      // The Extended steps are exact as well while the value stays below
      // 2^64, so handing over a little early changes no bit.
      value_ = Extended::FromInteger(small_);
      wide_ = true;
    }
    value_ = Add(Multiply(value_, kTen, flags), kDigits[digit], flags);
  }

  std::uint64_t small_ = 0;
  Extended value_;
  bool wide_ = false;
};

}  // namespace

bool TryParseDecimalText(std::string_view text, char decimalChar, Extended& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto skipSpaces = [&] {
    while (p != end && *p == ' ') ++p;
  };

  skipSpaces();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  FpFlags flags;
  DigitAccumulator accumulator;
  const char* const mantissaStart = p;
  p = accumulator.TakeDigits(p, end, flags);
  std::int64_t fractionDigits = 0;
  if (p != end && *p == decimalChar) {
    const char* const fractionStart = ++p;
    p = accumulator.TakeDigits(p, end, flags);
    fractionDigits = p - fractionStart;
  }
  if (p == mantissaStart) return false;  // neither a digit nor the separator

  std::int64_t exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponentNegative = false;
    if (p != end && (*p == '+' || *p == '-')) exponentNegative = *p++ == '-';
    while (p != end && IsDigit(*p) && exponent < kExponentDigitCutoff)
      exponent = exponent * 10 + (*p++ - '0');
    if (exponentNegative) exponent = -exponent;
  }
  skipSpaces();
  if (p != end) return false;

  // Every scale at or below −5120 gives zero, so a count of fraction digits
  // beyond a million changes nothing and is capped to keep the scale an int.
  const std::int64_t scale = exponent - std::min<std::int64_t>(fractionDigits, 1'000'000);
  const Extended result = ScaleByPowerOfTen(accumulator.Value(), static_cast<int>(scale), flags);
  if (flags.overflow || flags.invalid) return false;
  value = negative ? -result : result;
  return true;
}

bool TryParseDecimalText(std::string_view text, Extended& value) {
  return TryParseDecimalText(text, NumberFormatSettings.DecimalChar, value);
}

Extended ParseDecimalText(std::string_view text) {
  Extended value;
  if (!TryParseDecimalText(text, value)) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  }
  return value;
}

}  // namespace dunmere
