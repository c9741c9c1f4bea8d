// A field's behaviour as events in and commands out: each window turns its
// toolkit's events into these, and carries out what they answer, deciding
// nothing of its own. What a field takes is field_rules.h's; this says what
// the field does with it, when and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "field_rules.h"

namespace dunmere {

// How a field came by the focus.
enum class FocusReason : std::uint8_t {
  Key,    // Tab, an arrow key or a mnemonic
  Click,  // the pointer
  Start,  // the window's first focus
};

// What a field does as it takes the focus. Reached by a key, or as the
// window's first focus, it selects its whole text, so that typing replaces
// the number; a click leaves the caret where it went. A number wider than
// the field shows whole in a tip below it either way.
struct FocusInCommands {
  bool selectAll;
  bool showWholeTextTip;
  friend bool operator==(const FocusInCommands&, const FocusInCommands&) = default;
};
constexpr FocusInCommands OnFocusIn(FocusReason reason) {
  return {reason != FocusReason::Click, true};
}

// What a field does as the focus leaves it: shown from its first character,
// the caret there, where the focus goes to another control of the window
// (FocusLoss).
struct FocusOutCommands {
  bool showFromBeginning;
  friend bool operator==(const FocusOutCommands&, const FocusOutCommands&) = default;
};
constexpr FocusOutCommands OnFocusOut(FocusLoss loss) { return {ShowsFromTheBeginning(loss)}; }

// How a text comes into a field.
enum class InsertionWay : std::uint8_t {
  Typed,     // a key's character
  Pasted,    // Ctrl+V, Shift+Insert, the context menu or the middle button
  Dropped,   // dragged from elsewhere and dropped
  Composed,  // an input method's text
};

// What a field does with a text inserted: puts `text` in place of
// `replaced` (the selection; for a drop, the empty extent at the place
// dropped on) as an edit that undo takes back, or refuses it whole and
// shows why in a tip below the field. Where `text` is empty and nothing is
// refused, the field stays as it was.
template <class Char>
struct InsertionCommands {
  Refusal refuse;
  Selection replaced;
  std::basic_string_view<Char> text;
  constexpr bool Changes() const { return refuse == Refusal::None && !text.empty(); }
};

// A drop goes in where it was dropped (`dropPlace`), beside the text there
// and never over it: a whole text selected as Tab gave the field the focus
// is kept. Every other way goes in over the selection.
template <class Char>
constexpr InsertionCommands<Char> OnInsertion(InsertionWay way, InsertionDecision<Char> decision,
                                              Selection selection,
                                              std::size_t dropPlace = 0) {
  const Selection replaced = way == InsertionWay::Dropped ? Selection{dropPlace, dropPlace} : selection;
  return {decision.refused, replaced, decision.inserted};
}
template <class Char>
constexpr InsertionCommands<Char> OnInsertion(InsertionWay way, std::basic_string_view<Char> text,
                                              std::size_t length, Selection selection,
                                              std::size_t dropPlace = 0) {
  const std::size_t selected = way == InsertionWay::Dropped ? 0 : selection.end - selection.start;
  return OnInsertion(way, DecideInsertion(text, length, selected), selection, dropPlace);
}

// What a field does as its text changes, by the user or by the program:
// a tip stands for the text it was shown for (its whole text, or why an
// insertion was refused), so it goes. A text written by the program shows
// from its beginning, its caret before it, so that a result wider than the
// field shows its leading digits; any other text that fits shows from its
// beginning too (FitsInField), whatever was shown before it.
struct TextChangeCommands {
  bool hideTip;
  bool showFromBeginning;
  friend bool operator==(const TextChangeCommands&, const TextChangeCommands&) = default;
};
constexpr TextChangeCommands OnTextChanged(bool byTheProgram) { return {true, byTheProgram}; }

// Where and when a tip shows: below its field's left edge, kTipGap pixels
// under it, after the desktop's delay for tooltips (kTipDelayMilliseconds
// where it gives none) for the pointer, at once for the focus and for a
// refusal; it goes after kTipMilliseconds, or the desktop's time.
enum class TipCause : std::uint8_t { Pointer, Focus, Refusal };
inline constexpr int kTipDelayMilliseconds = 500;
struct TipPlacement {
  int gap;
  int delayMilliseconds;  // where the desktop gives no delay of its own
  int milliseconds;       // where the desktop gives no time of its own
  friend bool operator==(const TipPlacement&, const TipPlacement&) = default;
};
constexpr TipPlacement PlaceTip(TipCause cause) {
  return {kTipGap, cause == TipCause::Pointer ? kTipDelayMilliseconds : 0, kTipMilliseconds};
}

}  // namespace dunmere
