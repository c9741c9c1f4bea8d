// The window's controls as the members that the rest of a front-end uses,
// each of its kind's type in that toolkit (a pointer to a widget, a window
// handle).
#pragma once

#include "form1_definition.h"

namespace dunmere {

template <class Edit, class Button, class GroupBox, class Label>
struct Form1Controls {
  Edit Edit1{};
  Edit Edit2{};
  Button Button1{};
  GroupBox GroupBox1{};
  Button Button2{};
  Edit Edit3{};
  Edit Edit4{};
  Button Button3{};
  GroupBox GroupBox2{};
  Label Label1{};
  Label Label2{};
  Label Label3{};
  Label Label4{};
  Button Button4{};

  // Calls `visit` with the member that refers to `control`.
  template <class Visit>
  decltype(auto) Member(Control control, Visit&& visit) {
    switch (control) {
      case Control::GroupBox2:
        return visit(GroupBox2);
      case Control::Label3:
        return visit(Label3);
      case Control::Label4:
        return visit(Label4);
      case Control::GroupBox1:
        return visit(GroupBox1);
      case Control::Label1:
        return visit(Label1);
      case Control::Label2:
        return visit(Label2);
      case Control::Edit1:
        return visit(Edit1);
      case Control::Edit2:
        return visit(Edit2);
      case Control::Button1:
        return visit(Button1);
      case Control::Button2:
        return visit(Button2);
      case Control::Edit3:
        return visit(Edit3);
      case Control::Edit4:
        return visit(Edit4);
      case Control::Button3:
        return visit(Button3);
      case Control::Button4:
        break;
    }
    return visit(Button4);
  }

  // The field that shows `field` of the conversion commands.
  Edit Field(EditField field) const {
    switch (field) {
      case EditField::Edit1:
        return Edit1;
      case EditField::Edit2:
        return Edit2;
      case EditField::Edit3:
        return Edit3;
      case EditField::Edit4:
        break;
    }
    return Edit4;
  }
};

}  // namespace dunmere
