#include "format.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "extended.h"
#include "number_format.h"
#include "pow10.h"

// Keeps GCC from turning a short byte loop into a call of memmove.
#if defined(__GNUC__) && !defined(__clang__)
#define DUNMERE_NO_LIBRARY_MOVE __attribute__((optimize("no-tree-loop-distribute-patterns")))
#else
#define DUNMERE_NO_LIBRARY_MOVE
#endif

namespace dunmere {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kFigureDigits = 18;
constexpr std::uint64_t kFigureLimit = 1'000'000'000'000'000'000;  // 10^18

// The value as 0.d1d2…d15 × 10^N, rounded to 15 digits; d1 is not zero.
struct DecimalFigure {
  std::uint64_t digits;  // d1…d15 as an integer, trailing zeros included
  int exponent;          // N
};

// "00" to "99": two digits are written per division by 100.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the eight digits of a value below 10^8, two at a time.
void WriteEightDigits(std::uint32_t value, char* out) {
  for (char* p = out + 8; p != out; value /= 100) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (value % 100)], 2);
  }
}

// Writes the fifteen digits of a value from 10^14 to below 10^15: the first
// alone, then 6 and 8 in pairs, straight to their places (a scratch buffer
// read back at once would stall the processor's store forwarding).
void WriteFifteenDigits(std::uint64_t value, char* out) {
  const auto high = static_cast<std::uint32_t>(value / 100'000'000);  // d1…d7
  out[0] = static_cast<char>('0' + high / 1'000'000);
  std::uint32_t middle = high % 1'000'000;
  for (char* p = out + 7; p != out + 1; middle /= 100) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (middle % 100)], 2);
  }
  WriteEightDigits(static_cast<std::uint32_t>(value % 100'000'000), out + 7);
}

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
  while (figure >= kFigureLimit) {
    // One digit too many: drop it, rounding to nearest with ties to even.
    const std::uint64_t rest = figure % 10;
    figure /= 10;
    if (rest > 5 || (rest == 5 && (figure & 1) != 0)) ++figure;
    ++exponent;
  }

  // Rounding to fifteen digits looks at digit 16 only: a half on the figure
  // always rounds up, away from zero.
  std::uint64_t digits = figure / 1000 + ((figure / 100) % 10 >= 5);
  if (digits == 1'000'000'000'000'000) {  // carried out of d1: 999…9 became 1 followed by zeros
    digits /= 10;
    ++exponent;
  }
  return {digits, exponent};
}

// Writes the fifteen digits one place on from `at`, moves the first `lead`
// of them back into place and returns how many there are without trailing
// zeros. The digits go straight into the text: copied from a scratch buffer
// just written, they would stall the processor's store forwarding.
// (Byte by byte on purpose: a compiler that makes the move a library call
// also makes it read the digits back in wide loads.)
DUNMERE_NO_LIBRARY_MOVE int WriteDigits(std::uint64_t digits, char* at, int lead) {
  WriteFifteenDigits(digits, at + 1);
  int count = kSignificantDigits;
  while (at[count] == '0') --count;  // d1 is not zero
  for (int i = 0; i < lead; ++i) at[i] = at[i + 1];
  return count;
}

// Appends up to fifteen zeros in one block copy.
void AppendZeros(NumberText& text, int count) {
  static constexpr char kZeros[NumberText::kBlock + 1] = "0000000000000000";
  text.AppendFromBlock(kZeros, static_cast<std::size_t>(count));
}

}  // namespace

NumberText FormatNumberText(double value, char decimalChar) {
  NumberText text;
  FormatNumberText(value, decimalChar, text);
  return text;
}

void FormatNumberText(double value, char decimalChar, NumberText& text) {
  text.Clear();
  const Extended widened = Extended::FromDouble(value);
  if (widened.IsZero()) {
    text.Append('0');  // also for −0
    return;
  }
  if (widened.IsNegative()) text.Append('-');
  const DecimalFigure figure = MakeFigure(widened.Abs());
  const int n = figure.exponent;

  if (n >= -3 && n <= kSignificantDigits) {
    if (n <= 0) {
      text.Append('0');
      text.Append(decimalChar);
      AppendZeros(text, -n);
      text.Extend(static_cast<std::size_t>(WriteDigits(figure.digits, text.End() - 1, 0)));
      return;
    }
    // d1…dn, then the separator and the rest, if any is not zero.
    char* const start = text.End();
    const int k = WriteDigits(figure.digits, start, n);
    if (k <= n) {
      text.Extend(static_cast<std::size_t>(n));
    } else {
      start[n] = decimalChar;
      text.Extend(static_cast<std::size_t>(k + 1));
    }
    return;
  }

  // d1, then the separator and the rest, if any is not zero.
  char* const start = text.End();
  const int k = WriteDigits(figure.digits, start, 1);
  if (k > 1) {
    start[1] = decimalChar;
    text.Extend(static_cast<std::size_t>(k + 1));
  } else {
    text.Extend(1);
  }
  text.Append('E');
  int power = n - 1;  // below 400 in magnitude for any Double
  if (power < 0) {
    text.Append('-');
    power = -power;
  }
  if (power >= 100) text.Append(static_cast<char>('0' + power / 100));
  if (power >= 10) text.Append(static_cast<char>('0' + power / 10 % 10));
  text.Append(static_cast<char>('0' + power % 10));
}

std::string FormatNumberText(double value) {
  return std::string(FormatNumberText(value, NumberFormatSettings.DecimalChar).View());
}

}  // namespace dunmere
