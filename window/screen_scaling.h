// Fitting the window definition, laid out for 96 pixels per inch and a
// window font whose text "0" is 13 pixels high, to the screen at hand.
#pragma once

namespace dunmere {

inline constexpr int kDesignedPixelsPerInch = 96;
inline constexpr int kDesignedTextHeight = 13;

// a × b / c rounded to the nearest whole number, halves away from zero.
int MulDivRounded(int a, int b, int c);

// The window font's height (negative: character height in pixels) for a
// screen of `pixelsPerInch`.
int WindowFontHeightFor(int designedHeight, int pixelsPerInch);

struct ControlRect {
  int left, top, width, height;
  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

// A control's place and size scaled by textHeight / 13, edges rounded so
// that neighbours stay neighbours.
ControlRect ScaleRect(const ControlRect& rect, int textHeight);

// A control's own font height scaled by textHeight / 13 through its point
// size on a screen of `pixelsPerInch`.
int ScaleFontHeight(int height, int pixelsPerInch, int textHeight);

}  // namespace dunmere
