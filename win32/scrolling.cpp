/*
 * Keeps the contents' offset in x_ and y_ and moves the child controls by it. Bar requests, wheel
 * turns and requests to show a control each work out a position and hand it to ScrollTo, which
 * clamps it and moves bar and contents together. Fit sets the range and page that ScrollTo reads
 * back, so it has to run first and after each resize.
 */
#include "scrolling.h"

#include <algorithm>

namespace dunmere {

void Scrolling::Fit() {
  for (int bar : {SB_HORZ, SB_VERT}) {
    // Read anew for each bar, as showing or hiding the horizontal one changes the client height.
    RECT client{};
    GetClientRect(window_, &client);
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE,
                    0,
                    (bar == SB_HORZ ? extent_.width : extent_.height) - 1,
                    static_cast<UINT>(bar == SB_HORZ ? client.right : client.bottom),
                    0,
                    0};
    SetScrollInfo(window_, bar, &info, TRUE);
    // No request matches -1, so the position stays and is only clamped to the new range.
    Scroll(bar, -1);
  }
}

void Scrolling::Scroll(int bar, int request) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(window_, bar, &info);
  int position = info.nPos;
  switch (request) {
    case SB_LINEUP:
      position -= kScrollLinePixels;
      break;
    case SB_LINEDOWN:
      position += kScrollLinePixels;
      break;
    case SB_PAGEUP:
      position -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      position += static_cast<int>(info.nPage);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      // Beyond the last reachable position; ScrollTo clamps it.
      position = info.nMax;
      break;
    default:
      break;
  }
  ScrollTo(bar, position);
}

void Scrolling::Wheel(int bar, int delta) {
  UINT lines = kWheelLines;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL) {
    Scroll(bar, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN);
    return;
  }
  // Down the contents for a turn towards the user (a negative delta).
  wheelRest_ += delta * static_cast<int>(lines) * kScrollLinePixels;
  const int pixels = wheelRest_ / WHEEL_DELTA;
  wheelRest_ %= WHEEL_DELTA;
  ScrollTo(bar, (bar == SB_HORZ ? x_ : y_) - pixels);
}

void Scrolling::Show(HWND control) {
  RECT rect{}, client{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
  GetClientRect(window_, &client);
  // Where the control stands in the contents, which are scrolled by x_, y_.
  ScrollTo(SB_HORZ, ScrollToShow(x_, client.right, rect.left + x_, rect.right + x_));
  ScrollTo(SB_VERT, ScrollToShow(y_, client.bottom, rect.top + y_, rect.bottom + y_));
}

void Scrolling::ScrollTo(int bar, int position) {
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  GetScrollInfo(window_, bar, &info);
  // nMax is inclusive: an extent of 500 in a client of 300 gives 499 - 300 + 1 = 200.
  const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
  position = std::clamp(position, 0, last);
  int& current = bar == SB_HORZ ? x_ : y_;
  if (position == current) return;
  // Contents move against the position: from 0 to 50 shifts them by -50.
  const int delta = current - position;
  current = position;
  SetScrollPos(window_, bar, position, TRUE);
  ScrollWindowEx(window_, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr,
                 nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

}  // namespace dunmere
