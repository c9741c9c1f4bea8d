// A number field on an edit control: turns the control's messages into
// the field behaviour's events (field_behaviour.h) and carries out what it
// answers, in one place, with the control's own messages.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "field_behaviour.h"

namespace dunmere {

class FieldTip;

// What the fields share of their window: their behaviour and its one tip.
struct NumberFieldWindow {
  FieldBehaviour& behaviour;
  FieldTip& tip;
};

// Makes `edit` the window's field `field`.
void MakeNumberField(HWND edit, EditField field, NumberFieldWindow window);

// Gives `edit`, a number field, the focus, which it comes by for `reason`.
void GiveFocus(HWND edit, FocusReason reason);
// `edit` is the window's first focus.
void TakeFirstFocus(HWND edit);
// The program has written the text of `edit`.
void TextWritten(HWND edit);
// The text of `edit` changed (EN_CHANGE), by the user or by the program.
void TextChanged(HWND edit);

// A control's whole text.
std::wstring WindowText(HWND control);

}  // namespace dunmere
