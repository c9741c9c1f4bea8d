// The four number fields' behaviour, decided once for every window: the
// state their rules need (which tip shows and why, the undo step, the undo
// history kept, a paste being read) and their events, each answered with
// the commands that a front-end carries out with its toolkit, in one place.
// What a field takes is field_rules.h's; this says what it does with it,
// when and where.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "commands.h"
#include "field_rules.h"

namespace dunmere {

// How a field came by the focus.
enum class FocusReason : std::uint8_t {
  Key,       // Tab or an arrow key
  Click,     // the pointer
  Start,     // the window's first focus
  Drop,      // a text dropped on it
  Restored,  // its window active again, the field the one that had the focus
};

// How a text comes into a field.
enum class InsertionWay : std::uint8_t {
  Typed,            // a key's character
  Pasted,           // Ctrl+V, Shift+Insert or the context menu: over the selection
  PastedAtPointer,  // the middle button, X's selection: where the pointer is
  Dropped,          // dragged from elsewhere: where it was dropped
  Composed,         // an input method's text
};

// Whether a text that comes so goes in at its place, beside the text
// there, rather than over the selection.
constexpr bool InsertsAtPlace(InsertionWay way) {
  return way == InsertionWay::Dropped || way == InsertionWay::PastedAtPointer;
}

// Where a paste's text comes from.
enum class PasteSource : std::uint8_t {
  Clipboard,
  Selection,  // X's primary selection, pasted by the middle button
};

// Why a tip shows. Every tip shows below its field's left edge, kTipGap
// pixels under it; the window shows one at a time, the latest.
enum class TipCause : std::uint8_t {
  Pointer,  // the pointer rests on a field whose number is cut: its whole text
  Focus,    // the same, as the field takes the focus
  Refusal,  // why a text was not taken
};

// A tip for the pointer shows once it has rested on its field this long,
// where the desktop gives no delay of its own for tooltips.
inline constexpr int kTipDelayMilliseconds = 500;

// What a field's toolkit keeps for undo.
enum class UndoHistory : std::uint8_t {
  // Every edit, a step for each character inserted or removed, without a
  // bound of its own (Qt's line edit): kept within kHistoryBudget here.
  EveryEdit,
  // What the toolkit bounds itself (the Windows edit control keeps one
  // edit, a browser its own).
  ToolkitBound,
};
// Past this many steps an EveryEdit history is forgotten, which still leaves
// at least one paste over the longest text to undo.
inline constexpr std::size_t kHistoryBudget = 4 * static_cast<std::size_t>(kMaxFieldLength);

// How many steps an edit adds to a history that keeps one for each
// character removed and each inserted: at least those between the prefix
// and the suffix that the texts before and after share were removed, and at
// least the selection, which a text typed or pasted over it replaces even
// where it is the same.
template <class Char>
constexpr std::size_t HistorySteps(std::basic_string_view<Char> before,
                                   std::basic_string_view<Char> after, std::size_t selectedBefore) {
  const std::size_t shortest = before.size() < after.size() ? before.size() : after.size();
  std::size_t prefix = 0;
  while (prefix < shortest && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shortest - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  std::size_t removed = before.size() - prefix - suffix;
  if (removed < selectedBefore) removed = selectedBefore;
  return removed + (removed + after.size() - before.size());
}

// How an EveryEdit history changed with its field's text: it grew by
// `steps` (HistorySteps), or was left with nothing to undo.
struct HistoryChange {
  std::size_t steps = 0;
  bool nothingToUndo = false;
};

// A field as an event finds it: its text's length and its selection.
struct FieldView {
  std::size_t length;
  Selection selection;  // start <= end
};

// An insertion as the rule decides it: why it is refused, or how many of
// the first characters of the text given go in.
struct InsertionOutcome {
  Refusal refused = Refusal::None;
  std::size_t inserted = 0;
  std::size_t given = 0;  // the text's length as it came
};

// What a tip does: stays as it is, shows (in place of any other), or goes.
struct TipCommand {
  enum class Do : std::uint8_t { Keep, Show, Hide };
  Do what = Do::Keep;
  // Why a text was not taken; for Refusal::None the field's whole text.
  Refusal refusal = Refusal::None;
  // It goes after this long, where the desktop gives no time of its own
  // for tooltips, and then the front-end says so (TipExpired).
  int milliseconds = kTipMilliseconds;
  friend bool operator==(const TipCommand&, const TipCommand&) = default;
};

// What a field's event answers, carried out in this order. An insertion's
// event that the toolkit is still to handle (a key's character, a paste,
// a drop, an input method's text) is handled by these instead: the
// toolkit inserts nothing of its own, but where letTheToolkitInsert.
struct FieldCommands {
  bool takeFocus = false;  // with FocusReason::Drop, selecting nothing
  // The edit is an undo step of its own: undo takes it back alone, not
  // with the typing before it, and typing after it is a step of its own.
  bool newUndoStep = false;
  // An edit of the user's: the first `taken` characters of the text that
  // came go in place of `replaced`, the caret after them.
  std::optional<Selection> replaced;
  std::size_t taken = 0;
  // That edit (or, for an empty text, none) is the whole text over the
  // selection, as the toolkit itself inserts it: a front-end whose event is
  // still to be handled may let the toolkit carry it out.
  bool letTheToolkitInsert = false;
  bool forgetUndoHistory = false;
  bool selectAll = false;
  // The caret before the first character, and the text shown from it.
  bool showFromBeginning = false;
  // The text shown from its first character, the caret and selection kept.
  bool scrollToBeginning = false;
  // Read the paste's text, by a thread of its own where that is slow, and
  // say what was read (PasteRead).
  std::optional<PasteSource> read;
  // Say when the pointer has rested on the field this long (PointerRests),
  // or after the desktop's own delay for tooltips.
  std::optional<int> restAfter;
  TipCommand tip;
  friend bool operator==(const FieldCommands&, const FieldCommands&) = default;
};

class FieldBehaviour {
 public:
  explicit FieldBehaviour(UndoHistory history) : history_(history) {}

  // The focus comes to `field`, whose whole text shows as a tip where
  // `cut` (WholeTextTip gives it), or leaves it.
  FieldCommands FocusIn(EditField field, FocusReason reason, bool cut);
  FieldCommands FocusOut(EditField field, FocusLoss loss);

  // A text comes into `field` as `view` finds it, decided by the insertion
  // rule: over the selection or, for a drop and the middle button, at
  // `place`, beside the text there.
  FieldCommands Insert(EditField field, InsertionWay way, const InsertionOutcome& outcome,
                       const FieldView& view, std::size_t place = 0);
  template <class Char>
  FieldCommands Insert(EditField field, InsertionWay way, std::basic_string_view<Char> text,
                       const FieldView& view, std::size_t place = 0) {
    const std::size_t selected =
        InsertsAtPlace(way) ? 0 : view.selection.end - view.selection.start;
    const InsertionDecision<Char> decision = DecideInsertion(text, view.length, selected);
    return Insert(field, way, {decision.refused, decision.inserted.size(), text.size()}, view,
                  place);
  }

  // A paste is asked for (at `place` for the middle button); read at
  // once, or after the one being read into the field.
  FieldCommands PasteAsked(EditField field, PasteSource source, std::size_t place = 0);
  // The paste's text has been read: decided again over the field as it is
  // now, as if inserted now. `refused` says why it was refused as it was
  // read; else `text` is as much of it as the field could take.
  template <class Char>
  FieldCommands PasteRead(EditField field, Refusal refused, std::basic_string_view<Char> text,
                          const FieldView& view) {
    const Paste paste = EndRead(field);
    const std::size_t place = paste.place < view.length ? paste.place : view.length;
    return NextRead(field, refused != Refusal::None
                               ? Insert(field, paste.Way(), InsertionOutcome{refused}, view)
                               : Insert(field, paste.Way(), text, view, place));
  }

  // The program wrote the field's text (a conversion's result).
  FieldCommands ProgramWrote(EditField field);
  // The field's text changed, by the user or by the program; it `fits` the
  // field. An EveryEdit history changed so.
  FieldCommands TextChanged(EditField field, bool fits, HistoryChange history = {});

  FieldCommands DoubleClicked(EditField field);

  // The pointer comes onto a field, rests there (its number cut, where
  // `cut`), and leaves it.
  FieldCommands PointerEnters(EditField field);
  FieldCommands PointerRests(EditField field, bool cut);
  FieldCommands PointerLeaves(EditField field);
  // A tip shown for `field` has had its time.
  FieldCommands TipExpired(EditField field);

  // The tip that shows, if one does.
  struct ShownTip {
    EditField field;
    TipCause cause;
    friend bool operator==(const ShownTip&, const ShownTip&) = default;
  };
  std::optional<ShownTip> Tip() const { return tip_; }

 private:
  enum class Edit : std::uint8_t { None, Typing, Insertion };
  struct Paste {
    PasteSource source;
    std::size_t place;  // for the middle button, where the pointer was
    InsertionWay Way() const {
      return source == PasteSource::Selection ? InsertionWay::PastedAtPointer
                                              : InsertionWay::Pasted;
    }
  };
  struct Field {
    Edit lastEdit = Edit::None;
    std::size_t historySteps = 0;
    std::optional<Paste> reading;  // the paste being read
    std::optional<Paste> waiting;  // asked for while one was read
  };

  Field& State(EditField field) { return fields_[static_cast<std::size_t>(field)]; }
  TipCommand Show(EditField field, TipCause cause, Refusal refusal = Refusal::None);
  // Hides the tip of `field` where it shows for one of `causes`.
  TipCommand Hide(EditField field, std::initializer_list<TipCause> causes);
  Paste EndRead(EditField field);
  FieldCommands NextRead(EditField field, FieldCommands commands);

  UndoHistory history_;
  std::array<Field, 4> fields_{};
  std::optional<EditField> focus_;
  std::optional<ShownTip> tip_;
};

// Where an insertion made over a field's selection stands in the text
// after it, for a toolkit that tells only afterwards what went in (an input
// method's text in a browser): from the selection's start, as long as the
// text grew by, and the selection it replaced.
constexpr Selection InsertedPart(const FieldView& before, std::size_t lengthAfter) {
  const std::size_t kept = before.length - (before.selection.end - before.selection.start);
  const std::size_t inserted = lengthAfter > kept ? lengthAfter - kept : 0;
  return {before.selection.start, before.selection.start + inserted};
}

// Where the caret goes by one character, forward or back, from a selection
// that runs from `anchor` to `caret` in a text of `length` characters
// (where the key rule moves it itself: Up and Down in a field): with Shift
// (`extend`) the selection grows or shrinks from its anchor; without, the
// caret moves and nothing is selected.
struct CaretPlace {
  std::size_t anchor, caret;
  friend bool operator==(const CaretPlace&, const CaretPlace&) = default;
};
constexpr CaretPlace StepCaret(CaretPlace from, std::size_t length, bool forward, bool extend) {
  std::size_t caret = from.caret;
  if (forward && caret < length) ++caret;
  if (!forward && caret > 0) --caret;
  return {extend ? from.anchor : caret, caret};
}

}  // namespace dunmere
