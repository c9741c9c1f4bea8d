#include "field_behaviour.h"

#include <algorithm>
#include <utility>

namespace dunmere {

TipCommand FieldBehaviour::Show(EditField field, TipCause cause, Refusal refusal) {
  tip_ = ShownTip{field, cause};
  return {TipCommand::Do::Show, refusal, kTipMilliseconds};
}

TipCommand FieldBehaviour::Hide(EditField field, std::initializer_list<TipCause> causes) {
  if (!tip_ || tip_->field != field ||
      std::find(causes.begin(), causes.end(), tip_->cause) == causes.end())
    return {};
  tip_.reset();
  return {TipCommand::Do::Hide};
}

// Reached by a key, or as the window's first focus, a field selects its
// whole text, so that typing replaces the number; a click leaves the caret
// where it went, a drop where the text went, and a window active again the
// selection as it was. A number wider than the field shows whole below it,
// but for a drop, whose text changes it at once.
FieldCommands FieldBehaviour::FocusIn(EditField field, FocusReason reason, bool cut) {
  focus_ = field;
  State(field).lastEdit = Edit::None;
  FieldCommands commands;
  commands.selectAll = reason == FocusReason::Key || reason == FocusReason::Start;
  if (cut && reason != FocusReason::Drop) commands.tip = Show(field, TipCause::Focus);
  return commands;
}

// The tips the focus brought, or an insertion into the focused field, go
// with it; the pointer's stays while the pointer does.
FieldCommands FieldBehaviour::FocusOut(EditField field, FocusLoss loss) {
  if (focus_ == field) focus_.reset();
  FieldCommands commands;
  commands.showFromBeginning = ShowsFromTheBeginning(loss);
  commands.tip = Hide(field, {TipCause::Focus, TipCause::Refusal});
  return commands;
}

// A text refused shows why; one taken goes in as an edit of the user's,
// over the selection or, dropped or pasted by the middle button, at its
// place beside the text there and never over it (a whole text selected as
// Tab gave the field the focus is kept). Typing goes on as one undo step;
// any other insertion is one of its own. A drop gives its field the focus.
FieldCommands FieldBehaviour::Insert(EditField field, InsertionWay way,
                                     const InsertionOutcome& outcome, const FieldView& view,
                                     std::size_t place) {
  FieldCommands commands;
  if (outcome.refused != Refusal::None) {
    commands.tip = Show(field, TipCause::Refusal, outcome.refused);
    return commands;
  }
  // The whole text over the selection, as the toolkit itself would insert
  // it; an empty one, or line breaks only, leave the field as it was.
  commands.letTheToolkitInsert = !InsertsAtPlace(way) && outcome.inserted == outcome.given;
  if (outcome.inserted == 0) return commands;
  Field& state = State(field);
  commands.takeFocus = way == InsertionWay::Dropped && focus_ != field;
  commands.newUndoStep = way != InsertionWay::Typed || state.lastEdit != Edit::Typing;
  commands.replaced = InsertsAtPlace(way) ? Selection{place, place} : view.selection;
  commands.taken = outcome.inserted;
  state.lastEdit = way == InsertionWay::Typed ? Edit::Typing : Edit::Insertion;
  return commands;
}

// One paste at a time into a field: one asked for while another is read
// follows it, the latest of them.
FieldCommands FieldBehaviour::PasteAsked(EditField field, PasteSource source, std::size_t place) {
  Field& state = State(field);
  FieldCommands commands;
  if (state.reading) {
    state.waiting = Paste{source, place};
    return commands;
  }
  state.reading = Paste{source, place};
  commands.read = source;
  return commands;
}

FieldBehaviour::Paste FieldBehaviour::EndRead(EditField field) {
  // (A read that no paste asked for is taken as the clipboard's.)
  return std::exchange(State(field).reading, std::nullopt)
      .value_or(Paste{PasteSource::Clipboard, 0});
}

FieldCommands FieldBehaviour::NextRead(EditField field, FieldCommands commands) {
  Field& state = State(field);
  if (!state.waiting) return commands;
  state.reading = std::exchange(state.waiting, std::nullopt);
  commands.read = state.reading->source;
  return commands;
}

// A text written by the program shows from its beginning, its caret before
// it, so that a result wider than the field shows its leading digits. The
// toolkit forgets the field's undo history as the program writes it.
FieldCommands FieldBehaviour::ProgramWrote(EditField field) {
  Field& state = State(field);
  state.lastEdit = Edit::None;
  state.historySteps = 0;
  FieldCommands commands;
  commands.showFromBeginning = true;
  commands.tip = Hide(field, {TipCause::Pointer, TipCause::Focus, TipCause::Refusal});
  return commands;
}

// A tip stands for the text it was shown for (its whole text, or why an
// insertion into it was refused), so it goes as the text changes. A text
// that fits shows from its beginning, whatever was shown before it.
FieldCommands FieldBehaviour::TextChanged(EditField field, bool fits, HistoryChange history) {
  FieldCommands commands;
  commands.tip = Hide(field, {TipCause::Pointer, TipCause::Focus, TipCause::Refusal});
  commands.scrollToBeginning = fits;
  if (history_ == UndoHistory::EveryEdit) {
    Field& state = State(field);
    state.historySteps = history.nothingToUndo ? 0 : state.historySteps + history.steps;
    if (state.historySteps > kHistoryBudget) {
      commands.forgetUndoHistory = true;
      state.historySteps = 0;
    }
  }
  return commands;
}

// A field holds one number: a double-click selects all of it, not the
// digits between its sign, separator and exponent.
FieldCommands FieldBehaviour::DoubleClicked(EditField field) {
  State(field).lastEdit = Edit::None;
  FieldCommands commands;
  commands.selectAll = true;
  return commands;
}

// The pointer's tip shows after a tooltip's delay, and goes as the pointer
// leaves; one shown for another cause stays.
FieldCommands FieldBehaviour::PointerEnters(EditField) {
  FieldCommands commands;
  commands.restAfter = kTipDelayMilliseconds;
  return commands;
}

FieldCommands FieldBehaviour::PointerRests(EditField field, bool cut) {
  FieldCommands commands;
  if (cut) commands.tip = Show(field, TipCause::Pointer);
  return commands;
}

FieldCommands FieldBehaviour::PointerLeaves(EditField field) {
  FieldCommands commands;
  commands.tip = Hide(field, {TipCause::Pointer});
  return commands;
}

FieldCommands FieldBehaviour::TipExpired(EditField field) {
  FieldCommands commands;
  commands.tip = Hide(field, {TipCause::Pointer, TipCause::Focus, TipCause::Refusal});
  return commands;
}

}  // namespace dunmere
