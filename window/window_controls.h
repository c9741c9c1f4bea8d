// The window's controls as the members that the rest of a front-end uses,
// each of its kind's type in that toolkit (a pointer to a widget, a window
// handle).
#pragma once

#include "window_definition.h"

namespace dunmere {

template <class Edit, class Button, class GroupBox, class Label>
struct WindowControls {
  Edit millimetreInput{};
  Edit milResult{};
  Button mmToMilButton{};
  GroupBox mmToMilGroup{};
  Button aboutButton{};
  Edit milInput{};
  Edit millimetreResult{};
  Button milToMmButton{};
  GroupBox milToMmGroup{};
  Label millimetreInputUnit{};
  Label milResultUnit{};
  Label millimetreResultUnit{};
  Label milInputUnit{};
  Button closeButton{};

  // Calls `visit` with the member that refers to `control`.
  template <class Visit>
  decltype(auto) Member(Control control, Visit&& visit) {
    switch (control) {
      case Control::MilToMmGroup:
        return visit(milToMmGroup);
      case Control::MillimetreResultUnit:
        return visit(millimetreResultUnit);
      case Control::MilInputUnit:
        return visit(milInputUnit);
      case Control::MmToMilGroup:
        return visit(mmToMilGroup);
      case Control::MillimetreInputUnit:
        return visit(millimetreInputUnit);
      case Control::MilResultUnit:
        return visit(milResultUnit);
      case Control::MillimetreInput:
        return visit(millimetreInput);
      case Control::MilResult:
        return visit(milResult);
      case Control::MmToMilButton:
        return visit(mmToMilButton);
      case Control::AboutButton:
        return visit(aboutButton);
      case Control::MilInput:
        return visit(milInput);
      case Control::MillimetreResult:
        return visit(millimetreResult);
      case Control::MilToMmButton:
        return visit(milToMmButton);
      case Control::CloseButton:
        break;
    }
    return visit(closeButton);
  }

  // The field that shows `field` of the conversion commands.
  Edit Field(EditField field) const {
    switch (field) {
      case EditField::MillimetreInput:
        return millimetreInput;
      case EditField::MilResult:
        return milResult;
      case EditField::MilInput:
        return milInput;
      case EditField::MillimetreResult:
        break;
    }
    return millimetreResult;
  }
};

}  // namespace dunmere
