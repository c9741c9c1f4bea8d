/*
 * Integer arithmetic for scaling places and fonts, with each division rounded by MulDivRounded.
 */
#include "screen_scaling.h"

#include <cstdlib>

namespace dunmere {

int MulDivRounded(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  // Rounds the magnitude and restores the sign after: -11 × 120 / 96 gives (1320 + 48) / 96 = 14,
  // so -14. `c` must not be 0.
  const long long magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
  return static_cast<int>((product < 0) != (c < 0) ? -magnitude : magnitude);
}

int WindowFontHeightFor(int designedHeight, int pixelsPerInch) {
  return pixelsPerInch == kDesignedPixelsPerInch
             ? designedHeight
             : MulDivRounded(designedHeight, pixelsPerInch, kDesignedPixelsPerInch);
}

Rect ScaleRect(const Rect& rect, int textHeight) {
  const auto scale = [textHeight](int value) {
    return MulDivRounded(value, textHeight, kDesignedTextHeight);
  };
  const int left = scale(rect.left);
  const int top = scale(rect.top);
  // At text height 16, left 10 and width 10 give edges 12 and 25, so width 13, and a neighbour at
  // 20 also starts at 25.
  return {left, top, scale(rect.left + rect.width) - left, scale(rect.top + rect.height) - top};
}

int ScaleFontHeight(int height, int pixelsPerInch, int textHeight) {
  // Each step rounds: -11 at 96 pixels per inch is 8 points, at text height 16 10 points, so -13.
  const int points = MulDivRounded(std::abs(height), 72, pixelsPerInch);
  const int scaledPoints = MulDivRounded(points, textHeight, kDesignedTextHeight);
  return -MulDivRounded(scaledPoints, pixelsPerInch, 72);
}

}  // namespace dunmere
