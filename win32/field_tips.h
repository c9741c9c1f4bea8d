// The number fields' tips: the whole text of a number wider than its field,
// as a tooltip for the pointer on the field and below a field that takes
// the focus; and below a field, why a typed or pasted text was not taken.
// The pointer's tip and the one below a field are two, so that neither
// hides the other. Each is made when it is first needed, as making them
// costs the start a good part of its time.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "field_rules.h"

namespace dunmere {

class FieldTips {
 public:
  FieldTips(HWND window, HINSTANCE instance) : window_(window), instance_(instance) {}
  FieldTips(const FieldTips&) = delete;
  FieldTips& operator=(const FieldTips&) = delete;

  // The pointer moved over one of `fields` (a WM_MOUSEMOVE of it).
  void PointerMoved(const std::array<HWND, 4>& fields, HWND field, WPARAM wParam, LPARAM lParam);
  // `field` took the focus: its whole text below it, for a while, if it is cut.
  void FocusTaken(HWND field);
  // A typed or pasted text was not taken into `field`: says why below it.
  void Refused(HWND field, Refusal refused);
  void HideBelowTip();
  // Handles the window's messages that concern the tips: the pointer's tip
  // asking for its text, the focus tip's timer. False for any other message.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND MakeTooltip() const;
  // Shows `text` below `field` for as long as the system shows a tooltip.
  void ShowBelow(HWND field, std::wstring text);

  HWND window_;
  HINSTANCE instance_;
  HWND pointerTip_ = nullptr;
  HWND belowTip_ = nullptr;  // below a field: its whole text, or why a text was not taken
  std::wstring pointerTipText_;  // what the pointer's tip shows, kept while it shows
};

// The field's whole text when the whole-text rule shows it, else empty.
std::wstring WholeTextTip(HWND edit);

}  // namespace dunmere
