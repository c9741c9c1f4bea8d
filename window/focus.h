// Where the focus goes: the first focus, the tab ring, the arrow path, and
// what each key does on the control that has the focus.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "window_definition.h"

namespace dunmere {

namespace detail {

constexpr bool OnForm(const ControlDefinition& control) { return !control.parent.has_value(); }
constexpr bool IsTabStop(const ControlDefinition& control) {
  return control.kind == ControlKind::Edit || control.kind == ControlKind::Button;
}

// The controls that `keep` keeps of the window's own, by tab order. (The
// tab orders of a parent's controls are distinct: a count short of N does
// not build.)
template <std::size_t N, class Keep>
constexpr std::array<Control, N> InTabOrder(Keep keep) {
  std::array<Control, N> kept{};
  std::size_t count = 0;
  for (int last = -1;;) {
    std::size_t next = kControlCount;  // none
    for (std::size_t i = 0; i < kControlCount; ++i) {
      const ControlDefinition& control = kControls[i];
      if (OnForm(control) && control.tabOrder > last &&
          (next == kControlCount || control.tabOrder < kControls[next].tabOrder)) {
        next = i;
      }
    }
    if (next == kControlCount) break;
    last = kControls[next].tabOrder;
    if (keep(kControls[next]) && count < N) kept[count++] = kControls[next].id;
  }
  return count == N ? kept : throw "the count of controls is not N";
}

}  // namespace detail

// The window's own controls by tab order, group boxes included: the path
// that the arrow keys walk on a button or a group box.
inline constexpr std::array<Control, 10> kArrowPath =
    detail::InTabOrder<10>([](const ControlDefinition&) { return true; });

// The controls that Tab visits: the window's own, by tab order, but the
// group boxes, which take the focus by the arrow keys only.
inline constexpr std::array<Control, 8> kTabRing = detail::InTabOrder<8>(detail::IsTabStop);

// The control that has the focus at the window's first activation, with its
// text selected so that typing replaces it (FocusReason::Start).
inline constexpr Control kFirstFocus = kTabRing.front();

// Whether Tab ever gives `control` the focus.
constexpr bool IsTabStop(Control control) { return detail::IsTabStop(Definition(control)); }

// The control `step` places on along the arrow path from `from`, wrapping.
Control AlongArrowPath(Control from, int step);

// The next control of the tab ring after `from` (before it, `backward`),
// from its place on the arrow path, so also from a group box.
Control NextTabStop(Control from, bool backward);

// A key as the rules tell keys apart, with the modifiers held.
enum class Key : std::uint8_t {
  Tab,
  Enter,
  Space,
  Escape,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Printable,  // a key that types a character
  Other,
};

struct Keystroke {
  Key key;
  bool shift = false;
  bool control = false;
  bool alt = false;
};

enum class KeyAction : std::uint8_t {
  Toolkit,        // the toolkit's own handling
  Nothing,        // the key does nothing here
  Press,          // the focused button is pressed
  Focus,          // the focus moves to the response's target
  CaretBackward,  // in a field, as Left does (Shift extends the selection)
  CaretForward,   // in a field, as Right does
};

struct KeyResponse {
  KeyAction action;
  Control target = kFirstFocus;  // where the focus goes, for KeyAction::Focus
  friend bool operator==(const KeyResponse&, const KeyResponse&) = default;
};

// What `key` does on the control `focused` of the window.
KeyResponse OnKey(Control focused, const Keystroke& key);

}  // namespace dunmere
