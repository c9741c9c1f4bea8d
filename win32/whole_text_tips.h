// The whole text of a number wider than its field: a tooltip for the
// pointer on the field, and one of its own below a field that takes the
// focus, so that neither hides the other. Each is made when it is first
// needed, as making them costs the start a good part of its time.
#pragma once

#include <windows.h>

#include <array>
#include <string>

namespace dunmere {

class WholeTextTips {
 public:
  WholeTextTips(HWND window, HINSTANCE instance) : window_(window), instance_(instance) {}
  WholeTextTips(const WholeTextTips&) = delete;
  WholeTextTips& operator=(const WholeTextTips&) = delete;

  // The pointer moved over one of `fields` (a WM_MOUSEMOVE of it).
  void PointerMoved(const std::array<HWND, 4>& fields, HWND field, WPARAM wParam, LPARAM lParam);
  // `field` took the focus: its whole text below it, for a while, if it is cut.
  void FocusTaken(HWND field);
  void HideFocusTip();
  // Handles the window's messages that concern the tips: the pointer's tip
  // asking for its text, the focus tip's timer. False for any other message.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND MakeTooltip() const;

  HWND window_;
  HINSTANCE instance_;
  HWND pointerTip_ = nullptr;
  HWND focusTip_ = nullptr;
  std::wstring pointerTipText_;  // what the pointer's tip shows, kept while it shows
};

// The field's whole text when the whole-text rule shows it, else empty.
std::wstring WholeTextTip(HWND edit);

}  // namespace dunmere
