#include "parse.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "digit_words.h"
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

// Up to these values, A × 10 + 9 and A × 10^8 + 99999999 still fit 64 bits.
constexpr std::uint64_t kMostForTenfold = (std::numeric_limits<std::uint64_t>::max() - 9) / 10;
constexpr std::uint64_t kMostForEightDigits =
    (std::numeric_limits<std::uint64_t>::max() - 99'999'999) / 100'000'000;

}  // namespace

const char* DecimalTextReader::DigitAccumulator::TakeDigits(const char* p, const char* end,
                                                            FpFlags& flags) {
  if (!wide_) {
    // The integer is kept in a local: stored into the object on every digit,
    // it would have to be, as the text's chars may alias it.
    std::uint64_t small = small_;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight digits at a time while the machine integer has room for them.
      while (end - p >= 8 && small <= kMostForEightDigits) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        if (!AreEightDigits(chunk)) break;
        small = small * 100'000'000 + EightDigitsValue(chunk);
        p += 8;
      }
    }
    for (; p != end && IsDigit(*p); ++p) {
      if (small > kMostForTenfold) {
        // The Extended steps are exact as well while the value stays below
        // 2^64, so handing over a little early changes no bit.
        value_ = Extended::FromInteger(small);
        wide_ = true;
        break;
      }
      small = small * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    small_ = small;
    if (!wide_) return p;
  }
  for (; p != end && IsDigit(*p); ++p) {
    value_ = Add(Multiply(value_, kTen, flags), kDigits[static_cast<std::size_t>(*p - '0')], flags);
  }
  return p;
}

// Syntax, in the order of the states: spaces, an optional sign, digits with
// at most one separator, then optionally E or e with an optional sign and
// digits, then spaces. The states follow one another, so each falls through
// to the next once it has taken what it can; a state that the text skips
// (no separator, no exponent) lets the fall-through pass it by. A piece may
// end anywhere, and the next piece starts in the state where this one stopped.
void DecimalTextReader::Feed(std::string_view piece) {
  const char* p = piece.data();
  const char* const end = p + piece.size();
  if (p == end) return;
  if (state_ < State::kAfterMantissa) {
    p = FeedMantissa(p, end);
    if (p == end) return;
  }
  FeedAfterMantissa(p, end);
}

// The spaces, the sign and the digits before the exponent, from p (not at
// the piece's end): where they end, at the piece's end or in the state
// after the mantissa.
const char* DecimalTextReader::FeedMantissa(const char* p, const char* end) {
  switch (state_) {
    case State::kLeadingSpaces:
      while (*p == ' ') {
        if (++p == end) return p;
      }
      if (*p == '+' || *p == '-') negative_ = *p++ == '-';
      state_ = State::kIntegerDigits;
      [[fallthrough]];
    case State::kIntegerDigits: {
      const char* const start = p;
      p = accumulator_.TakeDigits(p, end, flags_);
      mantissaSeen_ |= p != start;
      if (p == end) return p;
      if (*p != decimalChar_) break;
      ++p;
      mantissaSeen_ = true;
      state_ = State::kFractionDigits;
    }
      [[fallthrough]];
    case State::kFractionDigits: {
      const char* const start = p;
      p = accumulator_.TakeDigits(p, end, flags_);
      fractionDigits_ += p - start;
      if (p == end) return p;
      break;
    }
    default:
      return p;
  }
  state_ = State::kAfterMantissa;
  return p;
}

// The exponent and the spaces after the number, from p (not at the
// piece's end).
void DecimalTextReader::FeedAfterMantissa(const char* p, const char* end) {
  switch (state_) {
    case State::kAfterMantissa:
      if (!mantissaSeen_) {
        state_ = State::kInvalid;
        return;
      }
      if (*p != 'E' && *p != 'e') {
        state_ = State::kTrailingSpaces;
        break;
      }
      state_ = State::kExponentSign;
      if (++p == end) return;
      [[fallthrough]];
    case State::kExponentSign:
      state_ = State::kExponentDigits;
      if (*p == '+' || *p == '-') {
        exponentNegative_ = *p == '-';
        if (++p == end) return;
      }
      [[fallthrough]];
    case State::kExponentDigits:
      // Digits are taken while the exponent is below the cutoff; a digit
      // left over then makes the text invalid among the trailing spaces.
      while (IsDigit(*p) && exponent_ < kExponentDigitCutoff) {
        exponent_ = exponent_ * 10 + (*p - '0');
        if (++p == end) return;
      }
      state_ = State::kTrailingSpaces;
      break;
    default:
      break;
  }
  if (state_ != State::kTrailingSpaces) return;  // invalid: nothing that follows makes it a number
  while (*p == ' ') {
    if (++p == end) return;
  }
  state_ = State::kInvalid;
}

bool DecimalTextReader::Finish(Extended& value) {
  if (state_ == State::kInvalid || !mantissaSeen_) return false;
  // Every scale at or below −5120 gives zero, so a count of fraction digits
  // beyond a million changes nothing and is capped to keep the scale an int.
  const std::int64_t exponent = exponentNegative_ ? -exponent_ : exponent_;
  const std::int64_t scale = exponent - std::min<std::int64_t>(fractionDigits_, 1'000'000);
  const Extended result = ScaleByPowerOfTen(accumulator_.Value(), static_cast<int>(scale), flags_);
  if (flags_.overflow || flags_.invalid) return false;
  value = negative_ ? -result : result;
  return true;
}

namespace {

// The text as people type it: spaces, an optional sign, at most 19 digits
// with at most one separator among them, spaces. Its digits form an integer
// below 2^64, exact in one machine word as in the accumulator, and one
// scaling step gives the same value as the reader. Returns false for any
// other text, which the reader then takes.
bool TryParseTypedText(std::string_view text, char decimalChar, Extended& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t digits = 0;
  // A run of digits into `digits`: eight at a time while they come in
  // eights, then four if four follow, then one by one.
  // (Past 19 digits the value wraps; the count sends such texts to the reader.)
  const auto takeDigits = [&] {
    const char* const start = p;
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t chunk;
      while (end - p >= 8 && (std::memcpy(&chunk, p, 8), AreEightDigits(chunk))) {
        digits = digits * 100'000'000 + EightDigitsValue(chunk);
        p += 8;
      }
      // Then four, which most typed runs of digits have.
      std::uint32_t four;
      if (end - p >= 4 && (std::memcpy(&four, p, 4), AreFourDigits(four))) {
        digits = digits * 10'000 + FourDigitsValue(four);
        p += 4;
      }
    }
    for (; p != end && IsDigit(*p); ++p)
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    return p - start;
  };
  std::ptrdiff_t count = takeDigits();
  std::ptrdiff_t fraction = 0;
  if (p != end && *p == decimalChar) {
    ++p;
    fraction = takeDigits();
    count += fraction;
  }
  while (p != end && *p == ' ') ++p;
  // 19 digits always fit 64 bits; an empty mantissa or anything left over
  // goes to the reader, which knows every rule.
  if (p != end || count == 0 || count > 19) return false;
  Extended result = Extended::FromInteger(digits);
  if (fraction != 0 && digits != 0) {
    FpFlags flags;  // one division by a power of ten below 10^20 cannot fail
    result = DivideInteger(digits, Pow10Divisors[static_cast<std::size_t>(fraction)], flags);
  }
  value = negative ? -result : result;
  return true;
}

}  // namespace

bool TryParseDecimalText(std::string_view text, char decimalChar, Extended& value) {
  if (TryParseTypedText(text, decimalChar, value)) return true;
  DecimalTextReader reader(decimalChar);
  reader.Feed(text);
  return reader.Finish(value);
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
