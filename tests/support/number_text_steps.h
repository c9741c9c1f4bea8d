// The number-text algorithms written again, step by step, over an
// arithmetic that is given: the parse (accumulate A × 10 + d, scale by the
// power tables) and the 18-digit figure of the formatting. Over the exact
// big-number operations (ExactSteps) it is a reference on every host; over
// the x87 unit's `long double` (x87::Steps, x87_number_text.h) a second,
// independent one on x86-64. Test code only.
//
// An arithmetic has a Value type and, each rounded to 64 significant bits
// as the operation's definition says, with a sticky overflow:
//   Value From(Extended), Extended ToExtended(Value)
//   Value Multiply(Value, Value), Value Add(Value, Value), Value Divide(Value, Value)
//   std::uint64_t NearestInteger(Value)  (ties to even, for 0 ≤ value < 2^64)
//   bool Less(Value, Value)              (for positive finite values)
//   bool Overflowed()
//   bool StoreToDouble(Value, double&)   (nearest, ties to even; false on overflow)
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands.h"
#include "exact_reference.h"
#include "extended.h"
#include "pow10.h"

namespace dunmere::testing {

// value × 10^n in at most three rounded steps, smallest factor first; the
// factors whose place is zero are 1, so multiplying or dividing is exact.
template <class Arithmetic>
typename Arithmetic::Value ScaleBySteps(Arithmetic& arithmetic, typename Arithmetic::Value value,
                                        int n) {
  if (n == 0) return value;
  if (n <= -5120) return arithmetic.From(Extended());
  const int m = n < 0 ? -n : n;
  for (const Extended factor :
       {Pow10Table[m % 32], Pow10Table32[(m / 32) % 16], Pow10Table512[m / 512]}) {
    value = n > 0 ? arithmetic.Multiply(value, arithmetic.From(factor))
                  : arithmetic.Divide(value, arithmetic.From(factor));
  }
  return value;
}

// Returns false for a text that is no number or overflows.
template <class Arithmetic>
bool ParseBySteps(std::string_view text, char separator, Extended& out) {
  Arithmetic arithmetic;
  using Value = typename Arithmetic::Value;
  const Value ten = arithmetic.From(Extended::FromInteger(10));
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  Value a = arithmetic.From(Extended());
  long fraction = 0;
  const auto digit = [&](char c) {
    a = arithmetic.Add(arithmetic.Multiply(a, ten),
                       arithmetic.From(Extended::FromInteger(static_cast<std::uint64_t>(c - '0'))));
  };
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digit(text[i]);
  if (i < text.size() && text[i] == separator) {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fraction) digit(text[i]);
  }
  if (i == start) return false;  // not even a separator
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && exponent < 500; ++i)
      exponent = exponent * 10 + (text[i] - '0');
    if (minus) exponent = -exponent;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return false;
  const long scale = exponent - fraction;
  const Extended result = arithmetic.ToExtended(
      ScaleBySteps(arithmetic, a, scale < -6000 ? -6000 : static_cast<int>(scale)));
  if (arithmetic.Overflowed()) return false;
  out = negative ? -result : result;
  return true;
}

// The text of d1…d15 × 10^(n − 15) (trailing zeros allowed), positional from
// 0.0001 to below 10^15, else scientific.
inline std::string TextOfDigits(bool negative, std::string digits, int n, char separator) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int k = static_cast<int>(digits.size());
  std::string text = negative ? "-" : "";
  if (n >= -3 && n <= 15) {
    if (n <= 0)
      text.append(1, '0').append(1, separator).append(-n, '0').append(digits);
    else if (k <= n)
      text.append(digits).append(n - k, '0');
    else
      text.append(digits, 0, n).append(1, separator).append(digits, n);
  } else {
    text.append(digits, 0, 1);
    if (k > 1) text.append(1, separator).append(digits, 1);
    text.append(1, 'E').append(std::to_string(n - 1));
  }
  return text;
}

// The text of a finite Double, by the figure of 18 digits.
template <class Arithmetic>
std::string FormatBySteps(double value, char separator) {
  if (value == 0) return "0";
  Arithmetic arithmetic;
  using Value = typename Arithmetic::Value;
  const Value magnitude = arithmetic.From(Extended::FromDouble(value).Abs());
  // magnitude = f × 2^e with 0.5 ≤ f < 1; n estimated below log10 2 × (e − 1), + 1
  const int e = arithmetic.ToExtended(magnitude).Exponent() + 1;
  int n = ((e - 1) * 19728 >> 16) + 1;
  if (arithmetic.Less(magnitude,
                      ScaleBySteps(arithmetic, arithmetic.From(Extended::FromInteger(1)), n - 1)))
    --n;
  std::uint64_t m = arithmetic.NearestInteger(ScaleBySteps(arithmetic, magnitude, 18 - n));
  while (m >= 1000000000000000000ULL) {
    m = arithmetic.NearestInteger(arithmetic.Divide(arithmetic.From(Extended::FromInteger(m)),
                                                    arithmetic.From(Extended::FromInteger(10))));
    ++n;
  }
  const std::string figure = std::to_string(m);
  std::string digits = figure.substr(0, 15);
  if (figure[15] >= '5') {  // a half on the figure rounds up
    int i = 14;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits.assign(1, '1');
      ++n;
    } else {
      ++digits[i];
    }
  }
  return TextOfDigits(value < 0, digits, n, separator);
}

// A whole conversion, as a converter shows it: the text read (the default
// text for an empty one), stored to a Double, converted with K and 100 in
// extended precision, stored to a Double, formatted. Returns false for
// "false input".
template <class Arithmetic>
bool ConvertBySteps(bool mmToMil, std::string_view text, char separator, std::string& out) {
  Extended read;
  if (!ParseBySteps<Arithmetic>(text.empty() ? (mmToMil ? "1" : "10") : text, separator, read)) {
    return false;
  }
  Arithmetic arithmetic;
  double input = 0, result = 0;
  if (!arithmetic.StoreToDouble(arithmetic.From(read), input)) return false;
  const auto x = arithmetic.From(Extended::FromDouble(input));
  const auto k = arithmetic.From(K);
  const auto hundred = arithmetic.From(Extended::FromInteger(100));
  const auto exact = mmToMil ? arithmetic.Multiply(arithmetic.Divide(x, k), hundred)
                             : arithmetic.Divide(arithmetic.Multiply(k, x), hundred);
  if (!arithmetic.StoreToDouble(exact, result)) return false;
  out = FormatBySteps<Arithmetic>(result, separator);
  return true;
}

// The exact big-number operations of exact_reference.h as an arithmetic.
class ExactSteps {
 public:
  using Value = Extended;

  Value From(Extended value) const { return value; }
  Extended ToExtended(Value value) const { return value; }
  Value Multiply(Value a, Value b) { return Take(ReferenceMultiply(a, b)); }
  Value Add(Value a, Value b) { return Take(ReferenceAdd(a, b)); }
  Value Divide(Value a, Value b) { return Take(ReferenceDivide(a, b)); }
  bool Overflowed() const { return overflowed_; }

  // Non-negative finite values order by their biased exponent, then their significand.
  static bool Less(Value a, Value b) {
    return a.BiasedExponent() != b.BiasedExponent() ? a.BiasedExponent() < b.BiasedExponent()
                                                    : a.Significand() < b.Significand();
  }

  static bool StoreToDouble(Value value, double& out) {
    const ReferenceStore stored = ReferenceStoreToDouble(value);
    if (stored.stored) out = BitCast<double>(stored.bits);
    return stored.stored;
  }

  static std::uint64_t NearestInteger(Value value) {
    if (value.IsZero() || value.Exponent() < -1) return 0;  // below one half
    const int fractionBits = 63 - value.Exponent();
    if (fractionBits <= 0) return value.Significand();
    const BigUint significand(value.Significand());
    std::uint64_t whole = (significand >> fractionBits).Low64();
    const bool half = significand.Bit(fractionBits - 1);
    const bool below = significand.AnyBitBelow(fractionBits - 1);
    if (half && (below || (whole & 1) != 0)) ++whole;
    return whole;
  }

 private:
  Value Take(const ReferenceOutcome& outcome) {
    overflowed_ |= outcome.overflow || outcome.invalid;
    return outcome.value;
  }

  bool overflowed_ = false;
};

inline bool ReferenceParse(std::string_view text, char separator, Extended& out) {
  return ParseBySteps<ExactSteps>(text, separator, out);
}
inline std::string ReferenceFormat(double value, char separator) {
  return FormatBySteps<ExactSteps>(value, separator);
}
inline bool ReferenceConvertText(bool mmToMil, std::string_view text, char separator,
                                 std::string& out) {
  return ConvertBySteps<ExactSteps>(mmToMil, text, separator, out);
}

}  // namespace dunmere::testing
