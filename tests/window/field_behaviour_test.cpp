// A field's behaviour as events in and commands out, without a window: the
// focus, insertions of every way, a paste asked for during a read, the one
// tip and its causes, the undo history's budget, the caret's steps.
#include <gtest/gtest.h>

#include <string>

#include "field_behaviour.h"

namespace dunmere {
namespace {

constexpr EditField kInput = EditField::MillimetreInput;
constexpr EditField kResult = EditField::MilResult;

constexpr TipCommand Shown(Refusal refusal = Refusal::None) {
  return {TipCommand::Do::Show, refusal, kTipMilliseconds};
}
constexpr TipCommand kHidden{TipCommand::Do::Hide};
constexpr TipCommand kKept{};

TEST(FieldBehaviour, TheFocusSelectsByItsReasonAndShowsACutNumberWhole) {
  const struct {
    FocusReason reason;
    bool selectAll;
    bool tip;  // for a cut number
  } cases[] = {
      {FocusReason::Key, true, true},    {FocusReason::Start, true, true},
      {FocusReason::Click, false, true}, {FocusReason::Restored, false, true},
      {FocusReason::Drop, false, false},  // the dropped text changes it at once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    FieldBehaviour fields(UndoHistory::ToolkitBound);
    const FieldCommands cut = fields.FocusIn(kResult, c.reason, true);
    EXPECT_EQ(cut.selectAll, c.selectAll);
    EXPECT_EQ(cut.tip, c.tip ? Shown() : kKept);
    if (c.tip) {
      EXPECT_EQ(fields.Tip(), (FieldBehaviour::ShownTip{kResult, TipCause::Focus}));
    }
    EXPECT_EQ(fields.FocusIn(kInput, c.reason, false).tip, kKept) << "a number that fits";
  }
}

TEST(FieldBehaviour, LeavingForAnotherControlShowsTheNumberFromItsFirstDigit) {
  FieldBehaviour fields(UndoHistory::ToolkitBound);
  EXPECT_TRUE(fields.FocusOut(kResult, FocusLoss::ToAnotherControl).showFromBeginning);
  EXPECT_FALSE(fields.FocusOut(kResult, FocusLoss::WithTheWindow).showFromBeginning);
  EXPECT_FALSE(fields.FocusOut(kResult, FocusLoss::ToItsMenu).showFromBeginning);
}

// The window shows one tip, the latest; each goes by its own cause, and
// only its own field's events touch it.
TEST(FieldBehaviour, OneTipAtATimeEachGoingByWhatBroughtIt) {
  FieldBehaviour fields(UndoHistory::ToolkitBound);
  EXPECT_EQ(fields.PointerEnters(kResult).restAfter, kTipDelayMilliseconds);
  EXPECT_EQ(fields.PointerRests(kResult, false).tip, kKept) << "a number that fits";
  EXPECT_EQ(fields.PointerRests(kResult, true).tip, Shown());
  EXPECT_EQ(fields.Tip(), (FieldBehaviour::ShownTip{kResult, TipCause::Pointer}));
  // The focus leaving a field keeps the pointer's tip; the pointer leaving takes it.
  EXPECT_EQ(fields.FocusOut(kResult, FocusLoss::ToAnotherControl).tip, kKept);
  EXPECT_EQ(fields.PointerLeaves(kInput).tip, kKept) << "another field's";
  EXPECT_EQ(fields.PointerLeaves(kResult).tip, kHidden);
  EXPECT_EQ(fields.PointerLeaves(kResult).tip, kKept) << "gone already";

  // A refusal's tip stays as the pointer leaves, and goes with the focus.
  fields.FocusIn(kInput, FocusReason::Click, false);
  EXPECT_EQ(
      fields.Insert(kInput, InsertionWay::Pasted, std::u16string_view(u"1\t2"), {1, {0, 1}}).tip,
      Shown(Refusal::Tab));
  EXPECT_EQ(fields.PointerLeaves(kInput).tip, kKept);
  EXPECT_EQ(fields.Tip(), (FieldBehaviour::ShownTip{kInput, TipCause::Refusal}));
  EXPECT_EQ(fields.FocusOut(kInput, FocusLoss::WithTheWindow).tip, kHidden);

  // A tip shown replaces the one before: the field whose tip goes is the latest's.
  fields.FocusIn(kResult, FocusReason::Key, true);
  fields.PointerRests(kInput, true);
  EXPECT_EQ(fields.FocusOut(kResult, FocusLoss::ToAnotherControl).tip, kKept);
  EXPECT_EQ(fields.Tip(), (FieldBehaviour::ShownTip{kInput, TipCause::Pointer}));
  EXPECT_EQ(fields.TipExpired(kResult).tip, kKept);
  EXPECT_EQ(fields.TipExpired(kInput).tip, kHidden);
  EXPECT_EQ(fields.Tip(), std::nullopt);
}

// A tip stands for the text it was shown for: any change of its field's
// text takes it, the program's too; another field's change does not.
TEST(FieldBehaviour, ATipGoesAsItsFieldsTextChanges) {
  for (const TipCause cause : {TipCause::Pointer, TipCause::Focus, TipCause::Refusal}) {
    SCOPED_TRACE(static_cast<int>(cause));
    for (const bool byTheProgram : {false, true}) {
      FieldBehaviour fields(UndoHistory::ToolkitBound);
      if (cause == TipCause::Pointer) fields.PointerRests(kResult, true);
      if (cause == TipCause::Focus) fields.FocusIn(kResult, FocusReason::Key, true);
      if (cause == TipCause::Refusal)
        fields.Insert(kResult, InsertionWay::Typed, std::u16string_view(u"\t"), {3, {3, 3}});
      ASSERT_TRUE(fields.Tip().has_value());
      EXPECT_EQ(fields.TextChanged(kInput, true).tip, kKept);
      EXPECT_EQ(
          byTheProgram ? fields.ProgramWrote(kResult).tip : fields.TextChanged(kResult, true).tip,
          kHidden);
    }
  }
}

TEST(FieldBehaviour, AProgramsTextShowsFromItsBeginningAndATextThatFitsToo) {
  FieldBehaviour fields(UndoHistory::ToolkitBound);
  EXPECT_TRUE(fields.ProgramWrote(kResult).showFromBeginning);
  EXPECT_TRUE(fields.TextChanged(kResult, true).scrollToBeginning);
  const FieldCommands cut = fields.TextChanged(kResult, false);
  EXPECT_FALSE(cut.scrollToBeginning);
  EXPECT_FALSE(cut.showFromBeginning) << "the user's caret stays";
}

TEST(FieldBehaviour, AnInsertionGoesInByItsWay) {
  const FieldView view{5, {1, 3}};  // "12345" with "23" selected
  const struct {
    InsertionWay way;
    std::u16string_view text;
    std::size_t place;
    std::optional<Selection> replaced;
    std::size_t taken;
    bool letTheToolkitInsert;
    bool newUndoStep;
  } cases[] = {
      {InsertionWay::Typed, u"7", 0, Selection{1, 3}, 1, true, true},
      {InsertionWay::Composed, u"78", 0, Selection{1, 3}, 2, true, true},
      {InsertionWay::Pasted, u"78", 0, Selection{1, 3}, 2, true, true},
      // Its line breaks at the end dropped: no longer the toolkit's own paste.
      {InsertionWay::Pasted, u"78\r\n", 0, Selection{1, 3}, 2, false, true},
      // Beside the text, never over the selection.
      {InsertionWay::Dropped, u"78", 4, Selection{4, 4}, 2, false, true},
      {InsertionWay::PastedAtPointer, u"78\n", 5, Selection{5, 5}, 2, false, true},
      // Nothing to insert: the field stays as it was.
      {InsertionWay::Pasted, u"\r\n", 0, std::nullopt, 0, false, false},
      {InsertionWay::Pasted, u"", 0, std::nullopt, 0, true,
       false},  // as the toolkit would: nothing
      {InsertionWay::Dropped, u"", 2, std::nullopt, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    FieldBehaviour fields(UndoHistory::ToolkitBound);
    fields.FocusIn(kInput, FocusReason::Click, false);
    const FieldCommands commands = fields.Insert(kInput, c.way, c.text, view, c.place);
    EXPECT_EQ(commands.replaced, c.replaced);
    EXPECT_EQ(commands.taken, c.taken);
    EXPECT_EQ(commands.letTheToolkitInsert, c.letTheToolkitInsert);
    EXPECT_EQ(commands.newUndoStep, c.newUndoStep);
    EXPECT_EQ(commands.tip, kKept);
    EXPECT_FALSE(commands.takeFocus) << "the field has it";
  }
}

// A selection is replaced whole, a drop counts only what it adds: the
// field's bound, and the refusal's tip.
TEST(FieldBehaviour, ATextTooLongIsRefusedWholeWithItsTip) {
  FieldBehaviour fields(UndoHistory::ToolkitBound);
  const std::u16string two(2, u'7');
  const FieldView full{static_cast<std::size_t>(kMaxFieldLength) - 1, {0, 1}};
  const FieldCommands pasted =
      fields.Insert(kInput, InsertionWay::Pasted, std::u16string_view(two), full);
  EXPECT_EQ(pasted.taken, 2u);
  const FieldCommands dropped =
      fields.Insert(kInput, InsertionWay::Dropped, std::u16string_view(two), full, 3);
  EXPECT_FALSE(dropped.replaced.has_value());
  EXPECT_EQ(dropped.tip, Shown(Refusal::TooLong));
}

TEST(FieldBehaviour, TypingIsOneUndoStepAndAnyOtherInsertionOneOfItsOwn) {
  FieldBehaviour fields(UndoHistory::ToolkitBound);
  fields.FocusIn(kInput, FocusReason::Key, false);
  const auto insert = [&](InsertionWay way) {
    return fields.Insert(kInput, way, std::u16string_view(u"5"), {1, {1, 1}}).newUndoStep;
  };
  EXPECT_TRUE(insert(InsertionWay::Typed));
  EXPECT_FALSE(insert(InsertionWay::Typed));
  EXPECT_TRUE(insert(InsertionWay::Pasted));
  EXPECT_TRUE(insert(InsertionWay::Typed)) << "typing after a paste";
  EXPECT_FALSE(insert(InsertionWay::Typed));
  fields.FocusIn(kInput, FocusReason::Click, false);
  EXPECT_TRUE(insert(InsertionWay::Typed)) << "typing after the focus came back";
  fields.ProgramWrote(kInput);
  EXPECT_TRUE(insert(InsertionWay::Typed)) << "typing after the program wrote the text";
}

TEST(FieldBehaviour, ADropGivesItsFieldTheFocusWhereItGoesIn) {
  FieldBehaviour fields(UndoHistory::ToolkitBound);
  const auto drop = [&](std::u16string_view text) {
    return fields.Insert(kResult, InsertionWay::Dropped, text, {2, {0, 2}}, 1);
  };
  EXPECT_TRUE(drop(u"5").takeFocus);
  EXPECT_FALSE(drop(u"5\t").takeFocus) << "refused";
  fields.FocusIn(kInput, FocusReason::Key, false);
  EXPECT_TRUE(drop(u"5").takeFocus) << "from another field";
  fields.FocusIn(kResult, FocusReason::Drop, false);
  EXPECT_FALSE(drop(u"5").takeFocus);
}

// One paste is read at a time into a field; the latest asked for meanwhile
// follows it, and each is decided over the field as it is when read.
TEST(FieldBehaviour, APasteAskedForDuringAReadFollowsIt) {
  FieldBehaviour fields(UndoHistory::ToolkitBound);
  EXPECT_EQ(fields.PasteAsked(kInput, PasteSource::Clipboard).read, PasteSource::Clipboard);
  EXPECT_EQ(fields.PasteAsked(kResult, PasteSource::Clipboard).read, PasteSource::Clipboard)
      << "another field reads its own";
  EXPECT_EQ(fields.PasteAsked(kInput, PasteSource::Clipboard).read, std::nullopt);
  EXPECT_EQ(fields.PasteAsked(kInput, PasteSource::Selection, 2).read, std::nullopt);

  // The field grew while the first was read: the text that fitted is too long now.
  const std::u16string read(2, u'7');
  const FieldView grown{static_cast<std::size_t>(kMaxFieldLength) - 1, {3, 3}};
  const FieldCommands first =
      fields.PasteRead(kInput, Refusal::None, std::u16string_view(read), grown);
  EXPECT_EQ(first.tip, Shown(Refusal::TooLong));
  EXPECT_EQ(first.read, PasteSource::Selection) << "the latest asked for";
  // The middle button's paste goes in where the pointer was, beside the selection.
  const FieldCommands second =
      fields.PasteRead(kInput, Refusal::None, std::u16string_view(u"9"), {4, {0, 4}});
  EXPECT_EQ(second.replaced, (Selection{2, 2}));
  EXPECT_EQ(second.read, std::nullopt);
  // A refusal found as it was read stays one.
  fields.PasteAsked(kInput, PasteSource::Clipboard);
  EXPECT_EQ(fields.PasteRead(kInput, Refusal::Nul, std::u16string_view(), {0, {0, 0}}).tip,
            Shown(Refusal::Nul));
  EXPECT_EQ(fields.PasteAsked(kInput, PasteSource::Clipboard).read, PasteSource::Clipboard);
}

TEST(FieldBehaviour, AnUndoHistoryOfEveryEditIsKeptWithinItsBudget) {
  FieldBehaviour everyEdit(UndoHistory::EveryEdit), bound(UndoHistory::ToolkitBound);
  const std::size_t paste =
      2 * static_cast<std::size_t>(kMaxFieldLength);  // the longest over the longest
  int forgotten = 0;
  for (int i = 0; i < 10; ++i) {
    forgotten += everyEdit.TextChanged(kInput, false, {paste}).forgetUndoHistory;
    EXPECT_FALSE(bound.TextChanged(kInput, false, {paste}).forgetUndoHistory);
  }
  EXPECT_EQ(forgotten, 3) << "after the third paste of each three";
  // The program's text has no history, nor one undone to its start.
  for (const bool byTheProgram : {true, false}) {
    everyEdit.TextChanged(kInput, false, {paste});
    if (byTheProgram) {
      everyEdit.ProgramWrote(kInput);
    } else {
      everyEdit.TextChanged(kInput, false, {paste, true});
    }
    everyEdit.TextChanged(kInput, false, {paste});
    EXPECT_FALSE(everyEdit.TextChanged(kInput, false, {paste}).forgetUndoHistory) << byTheProgram;
  }
}

TEST(FieldBehaviour, AnEditsHistoryStepsAreWhatItRemovedAndInserted) {
  const struct {
    std::u16string_view before, after;
    std::size_t selected, steps;
  } cases[] = {
      {u"123", u"1234", 0, 1},  // typed at the end
      {u"123", u"1243", 0, 1},  // typed inside
      {u"1234", u"124", 0, 1},  // a character deleted
      {u"123", u"9", 3, 4},     // typed over the whole text
      {u"555", u"555", 3, 6},   // pasted over itself: the same, yet three out and three in
      {u"", u"25.4", 0, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HistorySteps(c.before, c.after, c.selected), c.steps)
        << std::string(c.before.begin(), c.before.end()) << " to "
        << std::string(c.after.begin(), c.after.end());
  }
}

TEST(FieldBehaviour, ADoubleClickSelectsTheWholeNumber) {
  FieldBehaviour fields(UndoHistory::ToolkitBound);
  EXPECT_TRUE(fields.DoubleClicked(kResult).selectAll);
}

TEST(FieldBehaviour, TheCaretStepsByACharacterWithinTheText) {
  const struct {
    CaretPlace from;
    bool forward, extend;
    CaretPlace to;
  } cases[] = {
      {{2, 2}, true, false, {3, 3}},  {{2, 2}, false, false, {1, 1}},
      {{0, 0}, false, false, {0, 0}}, {{5, 5}, true, false, {5, 5}},  // at the ends
      {{2, 2}, true, true, {2, 3}},   {{1, 4}, false, true, {1, 3}},  // Shift: from the anchor
      {{4, 1}, false, true, {4, 0}},  {{1, 4}, true, false, {5, 5}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepCaret(c.from, 5, c.forward, c.extend), c.to)
        << c.from.anchor << ".." << c.from.caret << (c.forward ? " forward" : " back")
        << (c.extend ? " with Shift" : "");
  }
}

TEST(FieldBehaviour, WhatAnInsertionPutInIsFoundAfterwards) {
  EXPECT_EQ(InsertedPart({5, {1, 3}}, 6), (Selection{1, 4}));  // "23" of "12345" replaced by 3
  EXPECT_EQ(InsertedPart({5, {5, 5}}, 8), (Selection{5, 8}));
  EXPECT_EQ(InsertedPart({5, {0, 5}}, 0), (Selection{0, 0}));  // nothing went in
}

}  // namespace
}  // namespace dunmere
