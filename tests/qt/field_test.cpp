// The fields: pastes, drops, tips, the longest text, undo, and the table of
// field scenarios.
#include "window_fixture.h"

namespace dunmere {
namespace {

TEST_F(MainWindowTest, ANumberWiderThanItsFieldIsShownWholeOnHoverAndFocus) {
  QLineEdit* field = form().milResult;
  form().millimetreInput->setText("1.2345678E14");  // shows 15 digits and E15, wider than the field
  QTest::mouseClick(form().mmToMilButton, Qt::LeftButton);
  ASSERT_TRUE(field->text().endsWith("E15")) << field->text().toStdString();
  EXPECT_EQ(field->toolTip(), field->text());
  HideTip();
  field->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(TipShown(), field->text());
  // A double-click takes the whole number, not the digits between E and the separator.
  QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
  EXPECT_EQ(field->selectedText(), field->text());
  // A text that fits needs no tooltip.
  form().millimetreInput->setText("25.4");
  QTest::mouseClick(form().mmToMilButton, Qt::LeftButton);
  EXPECT_EQ(field->toolTip(), "");
}

// Pastes the clipboard into the focused field as the user does, with Ctrl+V.
void PasteByKey(QLineEdit* field, const QString& clipboard) {
  QApplication::clipboard()->setText(clipboard);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

TEST_F(MainWindowTest, APasteTooLongForAFieldLeavesItAsItWasAndSaysSo) {
  const QString longest(kMaxFieldLength, QLatin1Char('7'));
  for (const QString& pasted :
       {longest + u'7', longest + u'7' + u'\n', QString(10 * kMaxFieldLength, QLatin1Char('7'))}) {
    QLineEdit* field = form().milInput;
    field->setText("12");
    field->selectAll();
    HideTip();
    PasteByKey(field, pasted);
    EXPECT_EQ(field->text(), "12") << pasted.size();  // never a number cut short
    QApplication::processEvents();
    EXPECT_EQ(TipShown(), RefusalTip(Refusal::TooLong));
  }
  // So is a paste from the field's menu.
  QLineEdit* field = form().millimetreInput;
  field->setText("12");
  QApplication::clipboard()->setText(longest + u'7');
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                              field->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(field, &menuEvent);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  const auto items = menu->actions();
  const auto paste = std::find_if(items.begin(), items.end(), [](const QAction* item) {
    return item->text().endsWith(
        QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText));
  });
  ASSERT_NE(paste, items.end());
  (*paste)->trigger();
  menu->close();
  EXPECT_EQ(field->text(), "12");
  // Typing past the limit is refused the same way.
  field->setText(QString(kMaxFieldLength, QLatin1Char('1')));
  field->end(false);
  QTest::keyClick(field, Qt::Key_5);
  EXPECT_EQ(field->text().size(), kMaxFieldLength);
}

// Drops `text` from another program onto `field`, at `place` (its end
// where none is given).
void DropOnto(QLineEdit* field, const QString& text, std::optional<QPoint> place = {}) {
  QMimeData data;
  data.setText(text);
  const QPoint at = place.value_or(QPoint(field->width() - 3, field->height() / 2));
  // The drag enters first: it makes the field the drop's target.
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(field, &enter);
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(field, &drop);
}

TEST_F(MainWindowTest, PastesAndDropsGoInWithoutTheirLineBreaksAtTheEndOrNotAtAll) {
  const QString longest(kMaxFieldLength - 1, QLatin1Char('1'));  // beside the "3"
  const struct {
    QString given;
    QString pasted;   // over the whole text "3"
    QString dropped;  // after the text "3"
    Refusal refused;
  } cases[] = {
      {"25.4\n", "25.4", "325.4", Refusal::None},
      {"25.4\r\n", "25.4", "325.4", Refusal::None},
      {"25.4\r", "25.4", "325.4", Refusal::None},
      {"25.4\r\n\n", "25.4", "325.4", Refusal::None},
      {QString::fromUtf16(u"25.4\u2029"), "25.4", "325.4", Refusal::None},
      {"2\t5", "3", "3", Refusal::Tab},
      {QString::fromUtf16(u"25.4\u20285"), "3", "3", Refusal::LineBreak},
      {"25.4\v5", "3", "3", Refusal::LineBreak},
      {"25.4\n5", "3", "3", Refusal::LineBreak},
      {"25.4\r\n5", "3", "3", Refusal::LineBreak},
      {"\r25.4", "3", "3", Refusal::LineBreak},
      {QString::fromUtf16(u"25\0.4", 5), "3", "3", Refusal::Nul},
      // The line break does not count against the longest text, whatever its form.
      {longest + "\r\n", longest, "3" + longest, Refusal::None},
  };
  QLineEdit* field = form().millimetreInput;
  for (const auto& c : cases) {
    const auto name = testing::PrintToString(c.given.left(12).toStdString());
    for (const bool drop : {false, true}) {
      field->setText("3");
      field->selectAll();
      HideTip();
      if (drop) {
        DropOnto(field, c.given);
      } else {
        PasteByKey(field, c.given);
      }
      EXPECT_EQ(field->text(), drop ? c.dropped : c.pasted) << name << (drop ? " dropped" : "");
      QApplication::processEvents();
      EXPECT_EQ(TipShown(), c.refused == Refusal::None ? "" : RefusalTip(c.refused))
          << name << (drop ? " dropped" : "");
    }
  }
  // A drop goes in beside the text, never over it: one character too many.
  field->setText("3");
  DropOnto(field, longest + "1");
  EXPECT_EQ(field->text(), "3");
  QApplication::processEvents();
  EXPECT_EQ(TipShown(), RefusalTip(Refusal::TooLong));

  field->selectAll();
  PasteByKey(field, "25.4\r\n");
  QTest::mouseClick(form().mmToMilButton, Qt::LeftButton);
  EXPECT_EQ(form().milResult->text(), "1000");
}

// A tip stands for the text it was shown for: the field's text changing
// hides it, also where no key or click did (a conversion by the program).
TEST_F(MainWindowTest, ATipHidesAsItsFieldsTextChanges) {
  // Hidden at once, not when the tip's time (kTipMilliseconds) runs out.
  const auto hidden = [] { return QTest::qWaitFor([] { return TipShown().isEmpty(); }, 1000); };
  const auto tipShows = [](const QString& text) {
    QApplication::processEvents();
    return TipShown() == text;
  };
  // Why a paste was refused, below the input field.
  form().millimetreInput->setFocus(Qt::TabFocusReason);
  PasteByKey(form().millimetreInput, "2.54\t3");
  ASSERT_TRUE(tipShows(RefusalTip(Refusal::Tab)));
  form().millimetreInput->setText("1E17");
  EXPECT_TRUE(hidden());
  // The whole text of a result, which the next conversion replaces.
  form().mmToMilButton->click();
  form().milResult->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tipShows("3.93700787401575E18"); }));
  form().millimetreInput->setText("1");
  form().mmToMilButton->click();
  EXPECT_TRUE(hidden());
}

// The table of field scenarios, driven through the window's widgets by the
// keys, clicks, pastes and drops that it names.
class FieldScenarios : public MainWindowTest {
 protected:
  QWidget* Named(const std::string& name) {
    auto* widget = form().findChild<QWidget*>(QString::fromStdString(name));
    if (widget == nullptr) ADD_FAILURE() << "no control " << name;
    return widget;
  }
  QLineEdit* FieldNamed(const std::string& name) { return qobject_cast<QLineEdit*>(Named(name)); }

  // The key of X's name (Tab, shift+Tab, ctrl+v), as X hands it to Qt.
  static std::pair<Qt::Key, Qt::KeyboardModifiers> KeyNamed(std::string name) {
    Qt::KeyboardModifiers modifiers;
    for (std::size_t plus; (plus = name.find('+')) != std::string::npos; name.erase(0, plus + 1)) {
      const std::string modifier = name.substr(0, plus);
      if (modifier == "shift") modifiers |= Qt::ShiftModifier;
      if (modifier == "ctrl") modifiers |= Qt::ControlModifier;
    }
    static const std::map<std::string, Qt::Key> keys{
        {"Tab", Qt::Key_Tab}, {"Return", Qt::Key_Return}, {"Insert", Qt::Key_Insert},
        {"a", Qt::Key_A},     {"v", Qt::Key_V},           {"z", Qt::Key_Z}};
    Qt::Key key = keys.at(name);
    if (key == Qt::Key_Tab && modifiers.testFlag(Qt::ShiftModifier)) key = Qt::Key_Backtab;
    return {key, modifiers};
  }

  void Run(const scenarios::ScenarioStep& step) {
    const auto& w = step.words;
    const QString text = QString::fromStdU16String(step.text);
    if (step.verb == "set") {
      form().SetText(static_cast<EditField>(w.at(0).back() - '1'), text.toStdString());
    } else if (step.verb == "click") {
      QWidget* control = Named(w.at(0));
      QTest::mouseClick(control, Qt::LeftButton, {},
                        qobject_cast<QLineEdit*>(control) != nullptr
                            ? QPoint(control->width() - 4, control->height() / 2)
                            : control->rect().center());
    } else if (step.verb == "key") {
      for (const std::string& name : w) {
        const auto [key, modifiers] = KeyNamed(name);
        QTest::keyClick(Focus(), key, modifiers);
      }
    } else if (step.verb == "type") {
      QTest::keyClicks(Focus(), text);
    } else if (step.verb == "clipboard") {
      QApplication::clipboard()->setText(text);
    } else if (step.verb == "drop") {
      QLineEdit* field = FieldNamed(w.at(0));
      const int at = std::stoi(w.at(1));
      int x = 0;
      while (x < field->width() && field->cursorPositionAt(QPoint(x, field->height() / 2)) < at)
        ++x;
      DropOnto(field, text, QPoint(x, field->height() / 2));
    } else {
      ADD_FAILURE() << "line " << step.line << ": no step " << step.verb;
    }
  }

  std::u16string Found(const scenarios::ScenarioStep& step) {
    const auto& w = step.words;
    if (step.verb == "focus")
      return Focus() != nullptr ? Focus()->objectName().toStdU16String() : u"none";
    if (step.verb == "tip" || step.verb == "notip") return TipShown().toStdU16String();
    QLineEdit* field = FieldNamed(w.at(0));
    if (step.verb == "text") return field->text().toStdU16String();
    if (step.verb == "selection") {
      const int start =
          field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
      const int end = field->hasSelectedText() ? field->selectionEnd() : field->cursorPosition();
      return QString("%1 %2").arg(start).arg(end).toStdU16String();
    }
    // The character nearest the left edge of the text's room.
    QStyleOptionFrame option;
    option.initFrom(field);
    const QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    return QString::number(field->cursorPositionAt(QPoint(room.left() + 3, field->height() / 2)))
        .toStdU16String();
  }
};

TEST_F(FieldScenarios, EachDoesWhatTheTableSays) {
  const auto scenarios = scenarios::ReadScenarios(DUNMERE_FIELD_SCENARIOS);
  ASSERT_FALSE(scenarios.empty());
  for (const scenarios::Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.title);
    for (const scenarios::ScenarioStep& step : scenario.steps) {
      if (!scenarios::IsExpectation(step)) {
        Run(step);
        continue;
      }
      // A tip shows, and goes, a moment after its cause; one that stays is
      // seen before its own time (kTipMilliseconds) would hide it.
      const std::u16string expected = scenarios::Expected(step);
      (void)QTest::qWaitFor([&] { return Found(step) == expected; },
                            step.verb == "notip" ? 1500 : 5000);
      EXPECT_EQ(QString::fromStdU16String(Found(step)).toStdString(),
                QString::fromStdU16String(expected).toStdString())
          << "line " << step.line << ": " << step.verb;
    }
  }
}

// A tip stands kTipGap pixels below its field's left edge, as in the other
// windows, not a cursor's height lower (where Qt puts a tip for the pointer).
TEST_F(MainWindowTest, ATipStandsJustBelowItsField) {
  form().millimetreInput->setFocus(Qt::TabFocusReason);
  PasteByKey(form().millimetreInput, "2.54\t3");
  QWidget* tip = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<FieldTip*>(window) != nullptr && window->isVisible()) tip = window;
    return tip != nullptr;
  }));
  EXPECT_EQ(tip->frameGeometry().topLeft(), form().millimetreInput->mapToGlobal(QPoint(
                                                0, form().millimetreInput->height() + kTipGap)));
}

TEST_F(MainWindowTest, TheLongestTextAFieldTakesConvertsExactly) {
  // 0.000…0254 with as many zeros as fit: a number, however long.
  const std::string longest = "0." + std::string(kMaxFieldLength - 5, '0') + "254";
  ASSERT_EQ(longest.size(), static_cast<std::size_t>(kMaxFieldLength));
  QApplication::clipboard()->setText(QString::fromStdString(longest));
  form().millimetreInput->selectAll();
  form().millimetreInput->paste();
  ASSERT_EQ(form().millimetreInput->text().size(), kMaxFieldLength);
  QTest::mouseClick(form().mmToMilButton, Qt::LeftButton);
  NumberText expected;
  ASSERT_TRUE(TryConvertText(kMmToMil, longest, '.', expected));
  EXPECT_EQ(form().milResult->text().toStdString(), expected.View());
}

TEST_F(MainWindowTest, RepeatedPastesKeepABoundedUndoHistory) {
  QLineEdit* field = form().millimetreInput;
  // The same text pasted over itself changes nothing, yet fills the history.
  for (const bool same : {false, true}) {
    for (int i = 0; i < 40; ++i) {
      field->selectAll();
      PasteByKey(field, QString(kMaxFieldLength, QLatin1Char(same ? '5' : '0' + i % 10)));
    }
    int undoSteps = 0;
    for (; field->isUndoAvailable() && undoSteps < 100; ++undoSteps) field->undo();
    EXPECT_GE(undoSteps, 1);  // the latest paste can still be undone
    EXPECT_LT(undoSteps, 10) << "the history kept every paste";
  }
}

TEST_F(MainWindowTest, EveryKeystrokeInALongTextCanBeUndone) {
  QLineEdit* field = form().milInput;
  const QString before(20000, QLatin1Char('9'));
  field->setText(before);
  field->end(false);
  QTest::keyClicks(field, "1234");
  ASSERT_EQ(field->text(), before + "1234");
  for (int i = 0; i < 4; ++i) field->undo();
  EXPECT_EQ(field->text(), before);
}

}  // namespace
}  // namespace dunmere
