#include "focus.h"

#include <algorithm>

namespace dunmere {

Control AlongArrowPath(Control from, int step) {
  const auto count = static_cast<int>(kArrowPath.size());
  const auto at =
      static_cast<int>(std::find(kArrowPath.begin(), kArrowPath.end(), from) - kArrowPath.begin());
  return kArrowPath[static_cast<std::size_t>(((at + step) % count + count) % count)];
}

Control NextTabStop(Control from, bool backward) {
  Control next = from;
  do {
    next = AlongArrowPath(next, backward ? -1 : 1);
  } while (!IsTabStop(next));
  return next;
}

namespace {

// The focus goes to `target` (a field reached so selects its whole text:
// FieldBehaviour::FocusIn with FocusReason::Key).
KeyResponse FocusOn(Control target) { return {KeyAction::Focus, target}; }

}  // namespace

KeyResponse OnKey(Control focused, const Keystroke& key) {
  const ControlKind kind = Definition(focused).kind;
  const bool plain = !key.shift && !key.control && !key.alt;
  switch (key.key) {
    case Key::Tab:
      // Tab and Shift+Tab walk the ring; with Ctrl or Alt, Tab does nothing here.
      if (key.control || key.alt) return {KeyAction::Nothing};
      return FocusOn(NextTabStop(focused, key.shift));
    case Key::Enter:
      // The window has no default button: only a focused button takes Enter,
      // and only Enter alone.
      return {kind == ControlKind::Button && plain ? KeyAction::Press : KeyAction::Nothing};
    case Key::Escape:
      // Nor a cancel button.
      return {KeyAction::Nothing};
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down: {
      const bool forward = key.key == Key::Right || key.key == Key::Down;
      if (kind != ControlKind::Edit) return FocusOn(AlongArrowPath(focused, forward ? 1 : -1));
      // A field has one line: Up and Down move the caret as Left and Right do.
      if (key.key == Key::Up) return {KeyAction::CaretBackward};
      if (key.key == Key::Down) return {KeyAction::CaretForward};
      return {KeyAction::Toolkit};
    }
    case Key::PageUp:
    case Key::PageDown:
      // Nothing to page in a field of one line, and the window does not scroll by them.
      return {kind == ControlKind::Edit ? KeyAction::Nothing : KeyAction::Toolkit};
    case Key::Printable:
      // Alt with a letter is an accelerator in a desktop's dialogs, never
      // text; the window has none. (AltGr, which types characters on many
      // keyboards, comes as Ctrl+Alt.)
      return {key.alt && !key.control ? KeyAction::Nothing : KeyAction::Toolkit};
    case Key::Space:  // the button's own press, as the desktop makes it
    case Key::Other:
      break;
  }
  return {KeyAction::Toolkit};
}

}  // namespace dunmere
