// An edit control that holds a number, with the fields' rules on top of
// its own: pastes by the insertion rule, a double-click selecting the whole
// text, a text that fits shown from its beginning.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "field_rules.h"

namespace dunmere {

// What a number field tells its window.
class NumberFieldEvents {
 public:
  virtual ~NumberFieldEvents() = default;
  // The pointer moved over `field` (a WM_MOUSEMOVE with these parameters).
  virtual void PointerMoved(HWND field, WPARAM wParam, LPARAM lParam) = 0;
  // A text was not taken into `field`, for this reason.
  virtual void InsertionRefused(HWND field, Refusal refused) = 0;
};

// Gives `edit` the fields' rules; `events` hears of it while it lives.
void MakeNumberField(HWND edit, NumberFieldEvents* events);

// A control's whole text.
std::wstring WindowText(HWND control);

// The room, in pixels, that the edit control `edit` gives its text.
int FieldRoom(HWND edit);
// How wide `text` is in `edit`'s font, in pixels.
int TextWidthIn(HWND edit, std::wstring_view text);

}  // namespace dunmere
