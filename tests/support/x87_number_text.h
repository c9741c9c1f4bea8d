// The number-text algorithms written again on the x87 unit with `long
// double`: the parse (accumulate A × 10 + d, scale by the power tables) and
// the 18-digit figure of the formatting. An independent reference for the
// integer arithmetic of the engine. Test code only.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "pow10.h"
#include "x87.h"

#if DUNMERE_HAVE_X87

namespace dunmere::x87 {

inline long double Scale(long double value, int n) {
  if (n == 0) return value;
  if (n <= -5120) return 0.0L;
  const int m = n < 0 ? -n : n;
  volatile long double v = value;
  const long double factors[3] = {ToLongDouble(Pow10Table[m % 32]),
                                  ToLongDouble(Pow10Table32[(m / 32) % 16]),
                                  ToLongDouble(Pow10Table512[m / 512])};
  for (long double factor : factors) v = n > 0 ? v * factor : v / factor;  // × or ÷ 1 is exact
  return v;
}

// Returns false for a text that is no number or overflows.
inline bool Parse(std::string_view text, char separator, Extended& out) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile long double a = 0;
  long fraction = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    a = a * 10;
    a = a + (text[i] - '0');
  }
  if (i < text.size() && text[i] == separator) {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fraction) {
      a = a * 10;
      a = a + (text[i] - '0');
    }
  }
  if (i == start) return false;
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
  volatile long double result = Scale(a, scale < -6000 ? -6000 : static_cast<int>(scale));
  if (std::fetestexcept(FE_OVERFLOW | FE_INVALID)) return false;
  out = FromLongDouble(negative ? -result : result);
  return true;
}

// The text of a finite Double, by the figure of 18 digits on the unit.
inline std::string Format(double value, char separator) {
  if (value == 0) return "0";
  const long double magnitude = std::fabs(static_cast<long double>(value));
  int e = 0;
  std::frexp(magnitude, &e);  // magnitude = f × 2^e, 0.5 ≤ f < 1
  int n = static_cast<int>(std::floor((e - 1) * 19728.0 / 65536.0)) + 1;
  if (Scale(1.0L, n - 1) > magnitude) --n;
  auto m = static_cast<unsigned long long>(std::rintl(Scale(magnitude, 18 - n)));
  while (m >= 1000000000000000000ULL) {
    m = static_cast<unsigned long long>(std::rintl(static_cast<long double>(m) / 10));
    ++n;
  }
  std::string digits = std::to_string(m).substr(0, 15);
  if (std::to_string(m)[15] >= '5') {
    int i = 14;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits.assign(1, '1');
      ++n;
    } else {
      ++digits[i];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int k = static_cast<int>(digits.size());
  std::string text = value < 0 ? "-" : "";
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

// A whole conversion on the unit, as a converter shows it: the text read
// (the default text for an empty one), stored to a Double, converted with K
// and 100 in extended precision, stored to a Double, formatted. Returns false
// for "false input".
inline bool ConvertText(bool mmToMil, std::string_view text, char separator, long double k,
                        std::string& out) {
  Extended read;
  if (!Parse(text.empty() ? (mmToMil ? "1" : "10") : text, separator, read)) return false;
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double input = static_cast<double>(ToLongDouble(read));
  if (std::fetestexcept(FE_OVERFLOW)) return false;
  volatile long double step = mmToMil ? input / k : k * input;
  const long double exact = mmToMil ? step * 100 : step / 100;
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double result = static_cast<double>(exact);
  if (std::fetestexcept(FE_OVERFLOW)) return false;
  out = Format(result, separator);
  return true;
}

}  // namespace dunmere::x87

#endif
