// The steps of fitting the window definition, laid out for 96 pixels per
// inch and a window font whose text "0" is 13 pixels high, to the screen at
// hand. layout.h applies them to the whole window.
#pragma once

#include "window_definition.h"

namespace dunmere {

inline constexpr int kDesignedPixelsPerInch = 96;
inline constexpr int kDesignedTextHeight = 13;

// a × b / c rounded to the nearest whole number, halves away from zero.
int MulDivRounded(int a, int b, int c);

// The window font's height (negative: character height in pixels) for a
// screen of `pixelsPerInch`.
int WindowFontHeightFor(int designedHeight, int pixelsPerInch);

// A control's place and size scaled by textHeight / 13, edges rounded so
// that neighbours stay neighbours.
Rect ScaleRect(const Rect& rect, int textHeight);

// A control's own font height scaled by textHeight / 13 through its point
// size on a screen of `pixelsPerInch`.
int ScaleFontHeight(int height, int pixelsPerInch, int textHeight);

}  // namespace dunmere
