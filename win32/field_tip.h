// The window's one tip below a field: a number's whole text, or why a text
// was not taken. A tooltip of the desktop's, placed and timed as the field
// behaviour says; made when it is first needed, as making it costs the
// start a good part of its time.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace dunmere {

class FieldTip {
 public:
  FieldTip(HWND window, HINSTANCE instance) : window_(window), instance_(instance) {}
  FieldTip(const FieldTip&) = delete;
  FieldTip& operator=(const FieldTip&) = delete;

  // Shows `text` below `field`, in place of any tip before it, and calls
  // `expired` once it has shown as long as the desktop shows a tooltip.
  void Show(HWND field, std::wstring text, std::function<void()> expired);
  void Hide();
  // Handles the window's timer that ends the tip's time; false for any
  // other message.
  bool Handle(UINT message, WPARAM wParam);

 private:
  HWND window_;
  HINSTANCE instance_;
  HWND tip_ = nullptr;
  std::wstring text_;  // what it shows, kept while it shows
  std::function<void()> expired_;
};

}  // namespace dunmere
