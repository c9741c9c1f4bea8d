// The whole conversion written plainly for the x87 unit, as lean as that
// unit allows: `long double` operations in its default mode (64-bit
// significand, nearest even), no flag tests, no volatile, fixed buffers.
// The peer that the engine's integer arithmetic stands in for.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "commands.h"
#include "pow10.h"
#include "support/x87.h"

#if DUNMERE_HAVE_X87

namespace dunmere::bench::x87_pipeline {

struct Powers {
  long double small[32], medium[16], large[10];
};

inline const Powers& PowerTables() {
  static const Powers powers = [] {
    Powers p{};
    for (int i = 0; i < 32; ++i) p.small[i] = x87::ToLongDouble(Pow10Table[i]);
    for (int i = 0; i < 16; ++i) p.medium[i] = x87::ToLongDouble(Pow10Table32[i]);
    for (int i = 0; i < 10; ++i) p.large[i] = x87::ToLongDouble(Pow10Table512[i]);
    return p;
  }();
  return powers;
}

// value × 10^n in at most three rounded steps, for |n| < 5120.
inline long double Scale(long double value, int n) {
  const Powers& p = PowerTables();
  const int m = n < 0 ? -n : n;
  const long double factors[3] = {p.small[m % 32], p.medium[(m / 32) % 16], p.large[m / 512]};
  for (const long double factor : factors) value = n > 0 ? value * factor : value / factor;
  return value;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number text to a long double, by the same steps as the engine; false
// for a text that is no number or leaves the range.
inline bool Parse(const char* p, const char* end, char separator, long double& out) {
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const start = p;
  long double a = 0;
  int fraction = 0;
  for (; p != end && IsDigit(*p); ++p) a = a * 10 + (*p - '0');
  if (p != end && *p == separator) {
    for (++p; p != end && IsDigit(*p); ++p, ++fraction) a = a * 10 + (*p - '0');
  }
  if (p == start) return false;
  int exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool minus = false;
    if (p != end && (*p == '+' || *p == '-')) minus = *p++ == '-';
    for (; p != end && IsDigit(*p) && exponent < 500; ++p) exponent = exponent * 10 + (*p - '0');
    if (minus) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) return false;
  const int scale = exponent - fraction;
  const long double result = scale <= -5120 ? 0.0L : scale == 0 ? a : Scale(a, scale);
  if (std::isinf(result)) return false;
  out = negative ? -result : result;
  return true;
}

// The text of a finite Double into `out` (at least 32 bytes); its length.
inline std::size_t Format(double value, char separator, char* out) {
  char* o = out;
  if (value == 0) {
    *o++ = '0';
    return 1;
  }
  if (value < 0) *o++ = '-';
  const long double magnitude = std::fabs(static_cast<long double>(value));
  int e = 0;
  std::frexp(magnitude, &e);
  int n = (((e - 1) * 19728) >> 16) + 1;
  if (Scale(1.0L, n - 1) > magnitude) --n;
  auto figure = static_cast<std::uint64_t>(std::rint(Scale(magnitude, 18 - n)));
  while (figure >= 1'000'000'000'000'000'000ULL) {
    figure = static_cast<std::uint64_t>(std::rint(static_cast<long double>(figure) / 10));
    ++n;
  }
  std::uint64_t digits = figure / 1000 + ((figure / 100) % 10 >= 5);
  if (digits == 1'000'000'000'000'000ULL) {
    digits /= 10;
    ++n;
  }
  char d[15];
  for (int i = 14; i >= 0; --i, digits /= 10) d[i] = static_cast<char>('0' + digits % 10);
  int k = 15;
  while (d[k - 1] == '0') --k;
  if (n >= -3 && n <= 15) {
    if (n <= 0) {
      *o++ = '0';
      *o++ = separator;
      for (int i = 0; i < -n; ++i) *o++ = '0';
      std::memcpy(o, d, static_cast<std::size_t>(k));
      o += k;
    } else if (k <= n) {
      std::memcpy(o, d, static_cast<std::size_t>(k));
      o += k;
      for (int i = k; i < n; ++i) *o++ = '0';
    } else {
      std::memcpy(o, d, static_cast<std::size_t>(n));
      o += n;
      *o++ = separator;
      std::memcpy(o, d + n, static_cast<std::size_t>(k - n));
      o += k - n;
    }
    return static_cast<std::size_t>(o - out);
  }
  *o++ = d[0];
  if (k > 1) {
    *o++ = separator;
    std::memcpy(o, d + 1, static_cast<std::size_t>(k - 1));
    o += k - 1;
  }
  *o++ = 'E';
  int power = n - 1;
  if (power < 0) {
    *o++ = '-';
    power = -power;
  }
  if (power >= 100) *o++ = static_cast<char>('0' + power / 100);
  if (power >= 10) *o++ = static_cast<char>('0' + power / 10 % 10);
  *o++ = static_cast<char>('0' + power % 10);
  return static_cast<std::size_t>(o - out);
}

// A whole conversion: the text shown into `out`, its length, 0 for "false input".
inline std::size_t Convert(bool mmToMil, const char* text, std::size_t size, char separator,
                           char* out) {
  static const long double k = x87::ToLongDouble(K);
  if (size == 0) {
    const std::string_view fallback = mmToMil ? kMmToMil.defaultText : kMilToMm.defaultText;
    text = fallback.data();
    size = fallback.size();
  }
  long double read;
  if (!Parse(text, text + size, separator, read)) return 0;
  const double input = static_cast<double>(read);
  if (std::isinf(input)) return 0;
  const double result = static_cast<double>(mmToMil ? input / k * 100 : k * input / 100);
  if (std::isinf(result)) return 0;
  return Format(result, separator, out);
}

}  // namespace dunmere::bench::x87_pipeline

#endif
