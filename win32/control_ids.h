// The identifiers of the window's controls: their places in the window
// definition, from 100 on. The test probe finds the controls by them too.
#pragma once

#include "window_definition.h"

namespace dunmere {

inline constexpr int kFirstControlId = 100;

constexpr int ControlId(Control control) {
  return kFirstControlId + static_cast<int>(Index(control));
}

// The control of an identifier, or false for an identifier of no control
// (IDOK, IDCANCEL, a hidden label).
constexpr bool ControlOfId(int id, Control& control) {
  const int index = id - kFirstControlId;
  if (index < 0 || index >= static_cast<int>(kControlCount)) return false;
  control = static_cast<Control>(index);
  return true;
}

}  // namespace dunmere
