#include "format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "digit_words.h"
#include "extended.h"
#include "number_format.h"
#include "pow10.h"

namespace dunmere {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kFigureDigits = 18;
constexpr std::uint64_t kFigureLimit = 1'000'000'000'000'000'000;  // 10^18
constexpr std::uint64_t kZeros = 0x30303030'30303030;              // '0' in every byte

// The value as 0.d1d2…d15 × 10^N, rounded to 15 digits; d1 is not zero.
struct DecimalFigure {
  std::uint64_t digits;  // d1…d15 as an integer, trailing zeros included
  int exponent;          // N
};

// 10^n as ScaleByPowerOfTen makes it from one. The powers that Doubles need
// are made once and kept.
Extended PowerOfTen(int n) {
  constexpr int kLowest = -330, kHighest = 310;
  static const auto powers = [] {
    std::array<Extended, kHighest - kLowest + 1> table{};
    FpFlags flags;
    for (int i = kLowest; i <= kHighest; ++i) {
      table[i - kLowest] = ScaleByPowerOfTen(Extended::FromInteger(1), i, flags);
    }
    return table;
  }();
  if (n >= kLowest && n <= kHighest) return powers[n - kLowest];
  FpFlags flags;
  return ScaleByPowerOfTen(Extended::FromInteger(1), n, flags);
}

DecimalFigure MakeFigure(Extended magnitude) {
  FpFlags flags;  // no step here comes near the limits of the range
  // Estimate N from the binary exponent (19728 / 65536 is just below
  // log10 2); it is then the true decimal exponent or one less.
  int exponent = ((magnitude.Exponent() * 19728) >> 16) + 1;
  // Both are positive normal numbers, which order by exponent, then significand.
  const Extended power = PowerOfTen(exponent - 1);
  exponent -= std::pair(power.BiasedExponent(), power.Significand()) >
              std::pair(magnitude.BiasedExponent(), magnitude.Significand());

  // Eighteen digits, by the same scaling the parse uses, rounded to an integer.
  std::uint64_t figure =
      RoundToUnsigned(ScaleByPowerOfTen(magnitude, kFigureDigits - exponent, flags));
  // One digit too many when the estimate of N was one short (one figure in
  // ten or so): dropped, rounding to nearest with ties to even. Only a
  // figure that rounded up to 10^19 needs the step twice.
  do {
    const bool over = figure >= kFigureLimit;
    const std::uint64_t tenth = figure / 10;
    const std::uint64_t rest = figure - tenth * 10;
    const std::uint64_t rounded = tenth + ((rest > 5) | ((rest == 5) & (tenth & 1)));
    figure = over ? rounded : figure;
    exponent += over;
  } while (figure >= kFigureLimit);

  // Rounding to fifteen digits looks at digit 16 only (d16 ≥ 5 exactly when
  // the last three digits are 500 or more): a half on the figure always
  // rounds up, away from zero.
  std::uint64_t digits = (figure + 500) / 1000;
  if (digits == 1'000'000'000'000'000) {  // carried out of d1: 999…9 became 1 followed by zeros
    digits /= 10;
    ++exponent;
  }
  return {digits, exponent};
}

// The count of bytes up to the highest one that is not zero.
int UsedBytes(std::uint64_t word) { return (64 - std::countl_zero(word) + 7) / 8; }

// Stores a word's bytes in order, lowest first, whatever the machine's byte
// order: in one store where that is the machine's order.
void StoreBytes(std::uint64_t word, char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(word >> (8 * i));
  }
}

// Writes d1…d15 at `at`, with the separator after the first `lead` of them
// when lead > 0 (16 characters then), and returns the count of digits
// without trailing zeros. Stores 16 characters whatever it writes. The characters are put together
// in two words and go straight into the text in two stores: written byte by byte and copied on at
// once, they would stall the processor's store forwarding.
int WriteDigits(std::uint64_t digits, char* at, int lead, char separator) {
  DUNMERE_ASSERT(digits < 1'000'000'000'000'000 && lead >= 0 && lead <= kSignificantDigits);
  // d1…d8 and d9…d15 as the bytes of two words.
  const std::uint64_t first = EightDigitValues(static_cast<std::uint32_t>(digits / 10'000'000));
  const std::uint64_t second =
      EightDigitValues(static_cast<std::uint32_t>(digits % 10'000'000)) >> 8;
  const int count = second != 0 ? 8 + UsedBytes(second) : UsedBytes(first);
  std::uint64_t low = first | kZeros;
  std::uint64_t high = second | kZeros;
  if (lead > 0) {
    // The separator before byte `place` of a word, the bytes from there on one further up.
    const auto insert = [separator](std::uint64_t word, int place) {
      const std::uint64_t below = (std::uint64_t{1} << (8 * place)) - 1;
      return (word & below) |
             (std::uint64_t{static_cast<unsigned char>(separator)} << (8 * place)) |
             ((word << 8) & (~below << 8));
    };
    if (lead < 8) {
      high = (low >> 56) | (high << 8);
      low = insert(low, lead);
    } else {
      high = insert(high, lead - 8);
    }
  }
  StoreBytes(low, at);
  StoreBytes(high, at + 8);
  return count;
}

}  // namespace

NumberText FormatNumberText(double value, char decimalChar) {
  NumberText text;
  FormatNumberText(value, decimalChar, text);
  return text;
}

void FormatNumberText(double value, char decimalChar, NumberText& text) {
  // Written through a local position and counted once at the end: a count
  // kept in the text would be stored and loaded again around every
  // character, since a store of a char may change any object.
  text.Clear();
  char* const out = text.End();
  // The most stored: the sign, "0", the separator and three zeros, then the
  // two words of digits.
  DUNMERE_ASSERT(text.Room() >= 6 + 16);
  const Extended widened = Extended::FromDouble(value);
  if (widened.IsZero()) {
    out[0] = '0';  // also for −0
    text.Extend(1);
    return;
  }
  // The sign, and the leading "0" and separator of a value below one, are
  // written always and counted or not, rather than branched on: whether a
  // value is negative or below one is as good as random from one to the next.
  out[0] = '-';
  std::size_t size = widened.IsNegative();
  const DecimalFigure figure = MakeFigure(widened.Abs());
  const int n = figure.exponent;

  // Positional from 0.0001 to below 10^15: d1…dn, the separator and the
  // rest, or 0.000d1…dk; otherwise d1, the separator and the rest, then the
  // power. The separator goes after `lead` digits, where it is written at all;
  // it counts only if a digit that is not zero follows.
  const bool positional = n >= -3 && n <= kSignificantDigits;
  const bool belowOne = positional && n <= 0;
  StoreBytes((kZeros & ~std::uint64_t{0xFF00}) |
                 (std::uint64_t{static_cast<unsigned char>(decimalChar)} << 8),
             out + size);
  size += static_cast<std::size_t>(belowOne ? 2 - n : 0);
  const int lead = positional ? std::max(n, 0) : 1;
  const int k = WriteDigits(figure.digits, out + size, lead, decimalChar);
  size += static_cast<std::size_t>(lead == 0 ? k : k <= lead ? lead : k + 1);

  if (!positional) {
    out[size++] = 'E';
    int power = n - 1;  // below 400 in magnitude for any Double
    if (power < 0) {
      out[size++] = '-';
      power = -power;
    }
    if (power >= 100) out[size++] = static_cast<char>('0' + power / 100);
    if (power >= 10) out[size++] = static_cast<char>('0' + power / 10 % 10);
    out[size++] = static_cast<char>('0' + power % 10);
  }
  text.Extend(size);
}

std::string FormatNumberText(double value) {
  return std::string(FormatNumberText(value, NumberFormatSettings.DecimalChar).View());
}

}  // namespace dunmere
