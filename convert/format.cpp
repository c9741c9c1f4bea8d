#include "format.h"

#include <cstdint>

#include "extended.h"
#include "number_format.h"
#include "pow10.h"

namespace dunmere {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kFigureDigits = 18;
constexpr std::uint64_t kFigureLimit = 1'000'000'000'000'000'000;  // 10^18

// The value as 0.d1d2…dk × 10^N, rounded to at most 15 digits, without
// trailing zeros.
struct DecimalFigure {
  std::uint64_t digits;  // d1…dk as an integer
  int count;             // k
  int exponent;          // N
};

DecimalFigure MakeFigure(Extended magnitude) {
  FpFlags flags;  // no step here comes near the limits of the range
  // Estimate N from the binary exponent (19728 / 65536 is just below
  // log10 2); it is then the true decimal exponent or one less.
  int exponent = ((magnitude.Exponent() * 19728) >> 16) + 1;
  if (ScaleByPowerOfTen(Extended::FromInteger(1), exponent - 1, flags) > magnitude) --exponent;

  // Eighteen digits, by the same scaling the parse uses, rounded to an integer.
  const Extended rounded = RoundToInteger(ScaleByPowerOfTen(magnitude, kFigureDigits - exponent, flags));
  std::uint64_t figure = rounded.Significand() >> (63 - rounded.Exponent());
  while (figure >= kFigureLimit) {
    // One digit too many: drop it, rounding to nearest with ties to even.
    const std::uint64_t rest = figure % 10;
    figure /= 10;
    if (rest > 5 || (rest == 5 && (figure & 1) != 0)) ++figure;
    ++exponent;
  }

  // Rounding to fifteen digits looks at digit 16 only: a half on the figure
  // always rounds up, away from zero.
  std::uint64_t digits = figure / 1000;
  if ((figure / 100) % 10 >= 5) ++digits;
  int count = kSignificantDigits;
  if (digits == 1'000'000'000'000'000) {  // carried out of d1: 999…9 became 10^15
    digits = 1;
    count = 1;
    ++exponent;
  }
  for (; digits % 10 == 0; digits /= 10) --count;
  return {digits, count, exponent};
}

// Writes the decimal digits of value, most significant first; returns their count.
int ToDigits(std::uint64_t value, char (&out)[kSignificantDigits]) {
  char reversed[kSignificantDigits];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

void AppendRepeated(NumberText& text, char c, int times) {
  for (; times > 0; --times) text.Append(c);
}

}  // namespace

NumberText FormatNumberText(double value, char decimalChar) {
  NumberText text;
  const Extended widened = Extended::FromDouble(value);
  if (widened.IsZero()) {
    text.Append('0');  // also for −0
    return text;
  }
  if (widened.IsNegative()) text.Append('-');
  const DecimalFigure figure = MakeFigure(widened.Abs());
  const int k = figure.count;
  const int n = figure.exponent;

  char digits[kSignificantDigits];
  ToDigits(figure.digits, digits);
  const auto appendRange = [&](int from, int to) {
    for (int i = from; i < to; ++i) text.Append(digits[i]);
  };

  if (n >= -3 && n <= kSignificantDigits) {
    if (n <= 0) {
      text.Append('0');
      text.Append(decimalChar);
      AppendRepeated(text, '0', -n);
      appendRange(0, k);
    } else if (k <= n) {
      appendRange(0, k);
      AppendRepeated(text, '0', n - k);
    } else {
      appendRange(0, n);
      text.Append(decimalChar);
      appendRange(n, k);
    }
    return text;
  }

  appendRange(0, 1);
  if (k > 1) {
    text.Append(decimalChar);
    appendRange(1, k);
  }
  text.Append('E');
  const int power = n - 1;
  if (power < 0) text.Append('-');
  char exponentDigits[kSignificantDigits];
  const int exponentCount = ToDigits(static_cast<std::uint64_t>(power < 0 ? -power : power), exponentDigits);
  for (int i = 0; i < exponentCount; ++i) text.Append(exponentDigits[i]);
  return text;
}

std::string FormatNumberText(double value) {
  return std::string(FormatNumberText(value, NumberFormatSettings.DecimalChar).View());
}

}  // namespace dunmere
