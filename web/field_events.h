// The field behaviour's events that bring no text, as the page's script
// hands them to the module (dunmere_field_event), by number; the
// description names them.
#pragma once

#include <cstdint>

namespace dunmere {

enum class FieldEvent : std::uint8_t {
  FocusIn,
  FocusOut,
  ProgramWrote,
  TextChanged,
  DoubleClicked,
  PointerEnters,
  PointerRests,
  PointerLeaves,
  TipExpired,
};

}  // namespace dunmere
