// The window's scroll bars: shown when the client area is smaller than the
// controls need, scrolling all controls together.
#pragma once

#include <windows.h>

#include "layout.h"

namespace dunmere {

class Scrolling {
 public:
  Scrolling(HWND window, Size extent) : window_(window), extent_(extent) {}

  // Fits the scroll bars to the client area's size: they show when it is
  // smaller than the extent; growing again scrolls back what no longer
  // needs to be hidden.
  void Fit();
  // Scrolls `bar` (SB_HORZ, SB_VERT) by a scroll bar's request (SB_LINEUP, …).
  void Scroll(int bar, int request);
  // Scrolls `bar` by a turn of the mouse wheel (WHEEL_DELTA a notch).
  void Wheel(int bar, int delta);
  // Scrolls as far as `control` needs to show whole (ScrollToShow).
  void Show(HWND control);

 private:

  void ScrollTo(int bar, int position);

  HWND window_;
  Size extent_;
  int x_ = 0, y_ = 0;
  int wheelRest_ = 0;  // what a fine wheel turned short of a line
};

}  // namespace dunmere
