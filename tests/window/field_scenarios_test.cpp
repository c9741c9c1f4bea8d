// The table of field scenarios run against the window's own rules: a model
// window whose fields carry out what field_behaviour.h answers, and nothing
// else. Each window's own test drives the same table through that window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

class ModelWindow : public WindowCalls {
 public:
  struct Field {
    std::u16string text;
    Selection selection{0, 0};
    std::size_t first = 0;
    std::u16string undoText;
    Selection undoSelection{0, 0};
    bool typing = false;  // the latest edit was typing, which one undo takes back whole
  };

  ModelWindow() {
    for (const ControlDefinition& control : kControls)
      if (control.kind == ControlKind::Edit) {
        const std::string start = StartText(control);
        FieldOf(control.id).text.assign(start.begin(), start.end());
      }
    FocusIn(kFirstFocus, FocusReason::Start);
  }

  // WindowCalls: the commands write whole texts, as the program does.
  std::string Text(EditField field) const override { return Narrow(fields_[Index(field)].text); }
  void SetText(EditField field, std::string_view text) override {
    ProgramWrites(FieldControl(field), std::u16string(text.begin(), text.end()));
  }
  void ShowAboutBox() override {}
  void CloseWindow() override {}
  void ShowFailure(std::string_view) override {}

  void Run(const ScenarioStep& step) {
    const auto& w = step.words;
    if (step.verb == "set") {
      ProgramWrites(ControlNamed(w.at(0)), step.text);
    } else if (step.verb == "click") {
      const Control control = ControlNamed(w.at(0));
      if (Definition(control).kind == ControlKind::Edit) {
        MoveFocus(control, FocusReason::Click);
        Field& field = FieldOf(control);
        SetSelection(field, {field.text.size(), field.text.size()});
      } else {
        MoveFocus(control, FocusReason::Click);
        dunmere::Click(control, *this);
      }
    } else if (step.verb == "key") {
      for (const std::string& name : w) Press(name);
    } else if (step.verb == "type") {
      for (char16_t c : step.text) Insert(InsertionWay::Typed, std::u16string(1, c));
    } else if (step.verb == "clipboard") {
      clipboard_ = step.text;
    } else if (step.verb == "drop") {
      const Control control = ControlNamed(w.at(0));
      if (focus_ != control) MoveFocus(control, FocusReason::Click);
      Insert(InsertionWay::Dropped, step.text, std::stoul(w.at(1)));
    } else {
      throw std::invalid_argument("no step " + step.verb);
    }
  }

  // What an expectation step finds, to compare with what it says.
  std::string Found(const ScenarioStep& step) const {
    const auto& w = step.words;
    if (step.verb == "text") return Narrow(FieldOf(ControlNamed(w.at(0))).text);
    if (step.verb == "selection") {
      const Selection s = FieldOf(ControlNamed(w.at(0))).selection;
      return std::to_string(s.start) + " " + std::to_string(s.end);
    }
    if (step.verb == "first") return std::to_string(FieldOf(ControlNamed(w.at(0))).first);
    if (step.verb == "focus") return std::string(Definition(focus_).name);
    if (step.verb == "tip" || step.verb == "notip") return Narrow(tip_);
    throw std::invalid_argument("no step " + step.verb);
  }

 private:
  static std::size_t Index(EditField field) { return static_cast<std::size_t>(field); }
  static std::size_t FieldIndex(Control control) {
    for (std::size_t i = 0; i < 4; ++i)
      if (FieldControl(static_cast<EditField>(i)) == control) return i;
    throw std::invalid_argument("not a field");
  }
  Field& FieldOf(Control control) { return fields_[FieldIndex(control)]; }
  const Field& FieldOf(Control control) const { return fields_[FieldIndex(control)]; }
  bool IsField(Control control) const { return Definition(control).kind == ControlKind::Edit; }

  // The field scrolls no further than keeps its caret in view.
  static void SetSelection(Field& field, Selection selection) {
    field.selection = selection;
    const std::size_t caret = selection.end;
    if (caret < field.first) field.first = caret;
    if (caret > field.first + kShown) field.first = caret - kShown;
  }

  void ShowTip(std::u16string text) {
    if (!text.empty()) tip_ = std::move(text);
  }

  void TextChanged(Field& field, bool byTheProgram) {
    const TextChangeCommands commands = OnTextChanged(byTheProgram);
    if (commands.hideTip) tip_.clear();
    if (commands.showFromBeginning) field.selection = {0, 0};
    if (commands.showFromBeginning || FitsInField(static_cast<int>(field.text.size()), kShown))
      field.first = 0;
  }

  void ProgramWrites(Control control, std::u16string text) {
    Field& field = FieldOf(control);
    field.text = std::move(text);
    field.typing = false;
    field.undoText = field.text;
    TextChanged(field, true);
  }

  void FocusIn(Control control, FocusReason reason) {
    focus_ = control;
    if (!IsField(control)) return;
    Field& field = FieldOf(control);
    const FocusInCommands commands = OnFocusIn(reason);
    if (commands.selectAll) SetSelection(field, {0, field.text.size()});
    if (commands.showWholeTextTip)
      ShowTip(WholeTextTip(field.text.size(), kShown, [&] {
        return std::pair(field.text, static_cast<int>(field.text.size()));
      }));
  }

  void MoveFocus(Control to, FocusReason reason) {
    if (to == focus_) return;
    if (IsField(focus_) && OnFocusOut(FocusLoss::ToAnotherControl).showFromBeginning) {
      Field& field = FieldOf(focus_);
      field.selection = {0, 0};
      field.first = 0;
    }
    FocusIn(to, reason);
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
        throw std::invalid_argument("the model moves no caret by " + name);
    }
    // The toolkit's own keys of a field.
    ASSERT_TRUE(IsField(focus_)) << name;
    Field& field = FieldOf(focus_);
    if (name == "ctrl+v" || name == "shift+Insert") {
      Insert(InsertionWay::Pasted, clipboard_);
    } else if (name == "ctrl+a") {
      SetSelection(field, {0, field.text.size()});
    } else if (name == "ctrl+z") {
      std::swap(field.text, field.undoText);
      field.selection = field.undoSelection;
      field.typing = false;
      TextChanged(field, false);
    } else {
      FAIL() << "the model has no key " << name;
    }
  }

  void Insert(InsertionWay way, const std::u16string& text, std::size_t dropPlace = 0) {
    Field& field = FieldOf(focus_);
    const Selection selection{std::min(field.selection.start, field.selection.end),
                              std::max(field.selection.start, field.selection.end)};
    const auto commands =
        OnInsertion(way, std::u16string_view(text), field.text.size(), selection, dropPlace);
    if (commands.refuse != Refusal::None) {
      const char* message = RefusalMessage(commands.refuse);
      tip_.assign(message, message + std::char_traits<char>::length(message));
      return;
    }
    if (!commands.Changes()) return;
    const bool typed = way == InsertionWay::Typed;
    if (!typed || !field.typing) {
      field.undoText = field.text;
      field.undoSelection = field.selection;
    }
    field.typing = typed;
    field.text.replace(commands.replaced.start, commands.replaced.end - commands.replaced.start,
                       commands.text);
    const std::size_t caret = commands.replaced.start + commands.text.size();
    SetSelection(field, {caret, caret});
    TextChanged(field, false);
  }

  std::array<Field, 4> fields_;
  Control focus_ = kFirstFocus;
  std::u16string clipboard_;
  std::u16string tip_;
};

TEST(FieldScenarios, TheWindowsRulesDoWhatTheTableSays) {
  const std::vector<Scenario> scenarios = ReadScenarios(DUNMERE_FIELD_SCENARIOS);
  ASSERT_GE(scenarios.size(), 8u);
  ModelWindow window;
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
