// The table of field scenarios run against the window's own rules: a test
// double of a window whose fields have a toolkit's bare mechanics (a caret
// that the field scrolls to, a selection, Ctrl+A, one undo step kept) and
// carry out what field_behaviour.h answers, deciding nothing. Each window's
// own test drives the same table through that window.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "field_behaviour.h"
#include "focus.h"
#include "handlers.h"
#include "support/field_scenarios.h"

namespace dunmere {
namespace {

using scenarios::ReadScenarios;
using scenarios::Scenario;
using scenarios::ScenarioStep;

// A field shows this many characters; each is as wide as the next.
constexpr std::size_t kShown = 12;

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }
std::u16string Widen(std::string_view text) { return {text.begin(), text.end()}; }

Control ControlNamed(std::string_view name) {
  for (const ControlDefinition& control : kControls)
    if (control.name == name) return control.id;
  throw std::invalid_argument("no control " + std::string(name));
}

// The key of X's name (Tab, shift+Tab, ctrl+v, Return) to the key rule.
Keystroke KeyNamed(std::string name) {
  Keystroke key{Key::Other};
  for (std::size_t plus; (plus = name.find('+')) != std::string::npos; name.erase(0, plus + 1)) {
    const std::string modifier = name.substr(0, plus);
    key.shift |= modifier == "shift";
    key.control |= modifier == "ctrl";
    key.alt |= modifier == "alt";
  }
  if (name == "Tab")
    key.key = Key::Tab;
  else if (name == "Return")
    key.key = Key::Enter;
  else if (name.size() == 1)
    key.key = Key::Printable;
  return key;
}

class WindowDouble : public WindowCalls {
 public:
  WindowDouble() {
    for (const ControlDefinition& control : kControls)
      if (const auto field = EditFieldOf(control.id)) Of(*field).text = Widen(StartText(control));
    focus_ = kFirstFocus;
    CarryOut(*EditFieldOf(kFirstFocus),
             behaviour_.FocusIn(*EditFieldOf(kFirstFocus), FocusReason::Start,
                                Cut(*EditFieldOf(kFirstFocus))));
  }

  // WindowCalls: the commands write whole texts, as the program does.
  std::string Text(EditField field) const override { return Narrow(Of(field).text); }
  void SetText(EditField field, std::string_view text) override {
    ProgramWrites(field, Widen(text));
  }
  void ShowAboutBox() override {}
  void CloseWindow() override {}
  void ShowFailure(std::string_view) override {}

  void Run(const ScenarioStep& step) {
    const auto& w = step.words;
    if (step.verb == "set") {
      ProgramWrites(*EditFieldOf(ControlNamed(w.at(0))), step.text);
    } else if (step.verb == "click") {
      Click(ControlNamed(w.at(0)));
    } else if (step.verb == "key") {
      for (const std::string& name : w) Press(name);
    } else if (step.verb == "type") {
      for (char16_t c : step.text) Insert(InsertionWay::Typed, std::u16string(1, c));
    } else if (step.verb == "clipboard") {
      clipboard_ = step.text;
    } else if (step.verb == "drop") {
      const EditField field = *EditFieldOf(ControlNamed(w.at(0)));
      CarryOut(field,
               behaviour_.Insert(field, InsertionWay::Dropped, std::u16string_view(step.text),
                                 View(field), std::stoul(w.at(1))),
               step.text);
    } else {
      throw std::invalid_argument("no step " + step.verb);
    }
  }

  // What an expectation step finds, to compare with what it says.
  std::string Found(const ScenarioStep& step) const {
    const auto& w = step.words;
    if (step.verb == "focus") return std::string(Definition(focus_).name);
    if (step.verb == "tip" || step.verb == "notip") return Narrow(tip_);
    const Field& field = Of(*EditFieldOf(ControlNamed(w.at(0))));
    if (step.verb == "text") return Narrow(field.text);
    if (step.verb == "selection") {
      const Selection s = field.Selected();
      return std::to_string(s.start) + " " + std::to_string(s.end);
    }
    if (step.verb == "first") return std::to_string(field.first);
    throw std::invalid_argument("no step " + step.verb);
  }

 private:
  // A field's toolkit: its text, the selection from its anchor to its
  // caret, the first character it shows, and the one undo step it keeps.
  struct Field {
    std::u16string text;
    std::size_t anchor = 0, caret = 0;
    std::size_t first = 0;
    std::optional<std::pair<std::u16string, std::size_t>> undo;  // the text, the caret

    Selection Selected() const { return {std::min(anchor, caret), std::max(anchor, caret)}; }
    // The field scrolls no further than keeps its caret in view.
    void Select(std::size_t from, std::size_t to) {
      anchor = from;
      caret = to;
      if (caret < first) first = caret;
      if (caret > first + kShown) first = caret - kShown;
    }
  };

  Field& Of(EditField field) { return fields_[static_cast<std::size_t>(field)]; }
  const Field& Of(EditField field) const { return fields_[static_cast<std::size_t>(field)]; }
  FieldView View(EditField field) const { return {Of(field).text.size(), Of(field).Selected()}; }
  std::u16string WholeText(EditField field) const {
    const Field& f = Of(field);
    return WholeTextTip(f.text.size(), kShown,
                        [&] { return std::pair(f.text, static_cast<int>(f.text.size())); });
  }
  bool Cut(EditField field) const { return !WholeText(field).empty(); }

  // Carries out what the behaviour answers, deciding nothing; `text` is the
  // text an insertion brought.
  void CarryOut(EditField field, const FieldCommands& commands, std::u16string_view text = {}) {
    Field& f = Of(field);
    if (commands.takeFocus) MoveFocus(FieldControl(field), FocusReason::Drop);
    if (commands.newUndoStep) f.undo.emplace(f.text, f.caret);
    if (commands.replaced) {
      const Selection r = *commands.replaced;
      f.text.replace(r.start, r.end - r.start, text.substr(0, commands.taken));
      f.Select(r.start + commands.taken, r.start + commands.taken);
      TextChanged(field);
    }
    if (commands.forgetUndoHistory) f.undo.reset();
    if (commands.selectAll) f.Select(0, f.text.size());
    if (commands.showFromBeginning) {
      f.Select(0, 0);
      f.first = 0;
    }
    if (commands.scrollToBeginning) f.first = 0;
    if (commands.read) {
      const auto view = View(field);
      const auto outcome = DecideInsertion(std::u16string_view(clipboard_), view.length,
                                           view.selection.end - view.selection.start);
      CarryOut(field, behaviour_.PasteRead(field, outcome.refused, outcome.inserted, view),
               outcome.inserted);
    }
    switch (commands.tip.what) {
      case TipCommand::Do::Show:
        tip_ = commands.tip.refusal == Refusal::None ? WholeText(field)
                                                     : Widen(RefusalMessage(commands.tip.refusal));
        break;
      case TipCommand::Do::Hide:
        tip_.clear();
        break;
      case TipCommand::Do::Keep:
        break;
    }
  }

  void TextChanged(EditField field) {
    CarryOut(field, behaviour_.TextChanged(field, Of(field).text.size() <= kShown));
  }

  void ProgramWrites(EditField field, std::u16string text) {
    Of(field).text = std::move(text);
    Of(field).undo.reset();
    TextChanged(field);
    CarryOut(field, behaviour_.ProgramWrote(field));
  }

  void MoveFocus(Control to, FocusReason reason) {
    if (to == focus_) return;
    if (const auto field = EditFieldOf(focus_))
      CarryOut(*field, behaviour_.FocusOut(*field, FocusLoss::ToAnotherControl));
    focus_ = to;
    if (const auto field = EditFieldOf(to))
      CarryOut(*field, behaviour_.FocusIn(*field, reason, Cut(*field)));
  }

  // A click on a field right of its text, or on a button.
  void Click(Control control) {
    MoveFocus(control, FocusReason::Click);
    if (const auto field = EditFieldOf(control)) {
      Of(*field).Select(Of(*field).text.size(), Of(*field).text.size());
    } else {
      dunmere::Click(control, *this);
    }
  }

  void Press(const std::string& name) {
    const KeyResponse response = OnKey(focus_, KeyNamed(name));
    switch (response.action) {
      case KeyAction::Focus:
        MoveFocus(response.target, FocusReason::Key);
        return;
      case KeyAction::Press:
        dunmere::Click(focus_, *this);
        return;
      case KeyAction::Nothing:
        return;
      case KeyAction::Toolkit:
        break;
      default:
        throw std::invalid_argument("the double moves no caret by " + name);
    }
    // The toolkit's own keys of a field.
    const auto field = EditFieldOf(focus_);
    ASSERT_TRUE(field.has_value()) << name;
    Field& f = Of(*field);
    if (name == "ctrl+v" || name == "shift+Insert") {
      CarryOut(*field, behaviour_.PasteAsked(*field, PasteSource::Clipboard));
    } else if (name == "ctrl+a") {
      f.Select(0, f.text.size());
    } else if (name == "ctrl+z") {
      ASSERT_TRUE(f.undo.has_value()) << "nothing to undo";
      auto [text, caret] = *std::exchange(f.undo, std::nullopt);
      f.text = std::move(text);
      f.Select(caret, caret);
      TextChanged(*field);
    } else {
      FAIL() << "the double has no key " << name;
    }
  }

  // A character typed: the toolkit's own insertion, where the rule lets it.
  void Insert(InsertionWay way, const std::u16string& text) {
    const EditField field = *EditFieldOf(focus_);
    const FieldCommands commands =
        behaviour_.Insert(field, way, std::u16string_view(text), View(field));
    if (!commands.letTheToolkitInsert && commands.replaced) FAIL() << "a typed character changed";
    CarryOut(field, commands, text);
  }

  FieldBehaviour behaviour_{UndoHistory::ToolkitBound};
  std::array<Field, 4> fields_;
  Control focus_;
  std::u16string clipboard_;
  std::u16string tip_;
};

TEST(FieldScenarios, TheWindowsRulesDoWhatTheTableSays) {
  const std::vector<Scenario> scenarios = ReadScenarios(DUNMERE_FIELD_SCENARIOS);
  ASSERT_GE(scenarios.size(), 8u);
  WindowDouble window;
  int expectations = 0;
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.title);
    for (const ScenarioStep& step : scenario.steps) {
      if (!scenarios::IsExpectation(step)) {
        window.Run(step);
        continue;
      }
      ++expectations;
      const std::string expected = Narrow(scenarios::Expected(step));
      EXPECT_EQ(window.Found(step), expected) << "line " << step.line << ": " << step.verb;
    }
  }
  EXPECT_GE(expectations, 30);
}

// What the table's steps mean to the drivers, so that a step misread fails here first.
TEST(FieldScenarios, TheTableIsReadAsWritten) {
  EXPECT_EQ(scenarios::DecodeScenarioText("25.4\\n5\\t\\0\\u2028\\\\"),
            std::u16string(u"25.4\n5\t\0\u2028\\", 10));
  EXPECT_EQ(KeyNamed("shift+Tab").key, Key::Tab);
  EXPECT_TRUE(KeyNamed("shift+Tab").shift);
  EXPECT_TRUE(KeyNamed("ctrl+v").control);
  EXPECT_EQ(KeyNamed("Return").key, Key::Enter);
}

}  // namespace
}  // namespace dunmere
