// Which control of a window shows which field of the conversion commands.
#pragma once

#include "commands.h"

namespace dunmere {

// The control of `form` (a window class with the members Edit1 … Edit4)
// that holds `field`.
template <class Form>
auto FieldControl(const Form& form, EditFields::Field field) -> decltype(form.Edit1) {
  switch (field) {
    case EditFields::Edit1:
      return form.Edit1;
    case EditFields::Edit2:
      return form.Edit2;
    case EditFields::Edit3:
      return form.Edit3;
    case EditFields::Edit4:
      return form.Edit4;
  }
  return nullptr;
}

}  // namespace dunmere
