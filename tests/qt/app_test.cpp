// The desktop program in-process, on Qt's offscreen platform, driven through
// its real widgets.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "application.h"
#include "colours.h"
#include "edit_field_guard.h"
#include "focus.h"
#include "form1.h"
#include "layout.h"
#include "message_box.h"
#include "number_format.h"
#include "screen_measure.h"
#include "screen_scaling.h"
#include "session_end.h"
#include "support/field_scenarios.h"
#include "title.h"

namespace dunmere {
namespace {

// Runs `inspect` on the modal window that `open` brings up, which must
// then close it; a modal window left open is closed after a while so that
// a failing test does not hang.
void WithModal(const std::function<void()>& open,
               const std::function<void(QMessageBox&)>& inspect) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = true;
    inspect(*box);
  });
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  safety.start(5000);
  open();
  EXPECT_TRUE(seen) << "no modal window opened";
  EXPECT_TRUE(safety.isActive()) << "the modal window did not close";
}

// Runs the event loop, which ends as the last window closes, with `end`
// as its first step; returns the loop's exit code, or 1 if it has not ended
// within 5 seconds.
int ExecEndedBy(const std::function<void()>& end) {
  QApplication::setQuitOnLastWindowClosed(true);
  QTimer::singleShot(0, end);
  QTimer notEnded;  // ends with the call, so it cannot reach into a later test
  notEnded.setSingleShot(true);
  QObject::connect(&notEnded, &QTimer::timeout, [] { QApplication::exit(1); });
  notEnded.start(5000);
  const int code = QApplication::exec();
  QApplication::setQuitOnLastWindowClosed(false);
  return code;
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadNumberFormatSettings(".");
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  TForm1& form() { return *form_; }
  QWidget* Focus() const { return QApplication::focusWidget(); }

  std::unique_ptr<TForm1> form_;
};

TEST_F(MainWindow, InitialStateFollowsTheDefinition) {
  EXPECT_EQ(form().windowTitle(), "Dunmere");
  EXPECT_EQ(form().frameGeometry().topLeft(), QPoint(490, 332));
  EXPECT_EQ(form().frameGeometry().size(), QSize(425, 268));
  EXPECT_EQ(form().Edit1->text(), "1");
  EXPECT_EQ(form().Edit2->text(), "39.37");
  EXPECT_EQ(form().Edit3->text(), "10");
  EXPECT_EQ(form().Edit4->text(), "0.254");
  EXPECT_EQ(Focus(), form().Edit1);
  EXPECT_EQ(form().Edit1->selectedText(), "1");
  EXPECT_EQ(form().Button1->text(), "mm => mil");
  EXPECT_EQ(form().Button3->text(), "mil => mm");
  EXPECT_EQ(form().GroupBox1->title(), "mm2mil");
  EXPECT_EQ(form().Label2->text(), "mil");
  EXPECT_EQ(form().Edit1->geometry(), QRect(32, 32, 121, 28));
  EXPECT_EQ(form().Button4->geometry(), QRect(224, 192, 75, 25));
  EXPECT_EQ(form().Edit2->palette().color(QPalette::Base), QColor(166, 202, 240));
  EXPECT_EQ(form().Edit2->font().pixelSize(), 16);
  EXPECT_TRUE(form().Edit2->font().bold());
  // The labels sit inside the group boxes, right of their fields.
  EXPECT_EQ(form().Label1->mapTo(&form(), QPoint(0, 0)), QPoint(160, 40));
  EXPECT_EQ(form().Label3->mapTo(&form(), QPoint(0, 0)), QPoint(368, 88));
}

// The start texts are written with the separator in force, as results are.
TEST(StartTexts, HaveTheSeparatorInForce) {
  LoadNumberFormatSettings(",");
  TForm1 form;
  LoadNumberFormatSettings(".");
  EXPECT_EQ(form.Edit2->text(), "39,37");
  EXPECT_EQ(form.Edit4->text(), "0,254");
}

TEST_F(MainWindow, ConversionsByMouse) {
  form().Edit1->setText("25.4");
  QTest::mouseClick(form().Button1, Qt::LeftButton);
  EXPECT_EQ(form().Edit2->text(), "1000");
  form().Edit3->setText("");
  QTest::mouseClick(form().Button3, Qt::LeftButton);
  EXPECT_EQ(form().Edit3->text(), "10");
  EXPECT_EQ(form().Edit4->text(), "0.254");
  form().Edit3->setText("abc");
  QTest::mouseClick(form().Button3, Qt::LeftButton);
  EXPECT_EQ(form().Edit4->text(), "false input");
  EXPECT_EQ(form().Edit2->text(), "1000");  // the other converter stays as it was
}

TEST_F(MainWindow, WritingTheTextAFieldHoldsLeavesCaretAndSelection) {
  form().Edit4->setSelection(2, 2);                   // "25" of "0.254"
  QTest::mouseClick(form().Button3, Qt::LeftButton);  // 10 mil is 0.254 mm: the same text
  EXPECT_EQ(form().Edit4->text(), "0.254");
  EXPECT_EQ(form().Edit4->selectedText(), "25");
}

TEST_F(MainWindow, ConversionsByKeyboard) {
  QTest::keyClicks(Focus(), "25.4");  // replaces the selected "1"
  EXPECT_EQ(form().Edit1->text(), "25.4");
  QTest::keyClick(Focus(), Qt::Key_Tab);
  QTest::keyClick(Focus(), Qt::Key_Tab);
  ASSERT_EQ(Focus(), form().Button1);
  QTest::keyClick(Focus(), Qt::Key_Return);
  EXPECT_EQ(form().Edit2->text(), "1000");

  form().Edit3->setText("1000");
  form().Button3->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Focus(), Qt::Key_Space);
  EXPECT_EQ(form().Edit4->text(), "25.4");

  // Enter with a modifier presses nothing.
  form().Edit1->setText("2.54");
  form().Button1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Focus(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(form().Edit2->text(), "1000");
  QTest::keyClick(Focus(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(form().Edit2->text(), "100");
}

TEST_F(MainWindow, TabRingBothWaysSkipsGroupBoxesAndLabels) {
  // From the first focus round the ring and back to it, then back round it.
  std::vector<QWidget*> ring;
  for (std::size_t i = 1; i <= kTabRing.size(); ++i) {
    ring.push_back(form().Widget(kTabRing[i % kTabRing.size()]));
  }
  for (QWidget* expected : ring) {
    QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_EQ(Focus(), expected) << expected->objectName().toStdString();
  }
  for (auto it = ring.rbegin() + 1; it != ring.rend(); ++it) {
    QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), *it) << (*it)->objectName().toStdString();
  }
  QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), form().Edit1);
  // A field reached by Tab has its whole text selected.
  QTest::keyClick(Focus(), Qt::Key_Tab);
  EXPECT_EQ(form().Edit2->selectedText(), "39.37");
}

TEST_F(MainWindow, ArrowKeysWalkButtonsAndGroupBoxes) {
  // From each button and group box, Right and Down go on along the arrow
  // path, Left and Up back, round its ends.
  const std::pair<Qt::Key, int> keys[] = {
      {Qt::Key_Right, 1}, {Qt::Key_Down, 1}, {Qt::Key_Left, -1}, {Qt::Key_Up, -1}};
  for (const Control control : kArrowPath) {
    if (Definition(control).kind == ControlKind::Edit) continue;
    for (const auto& [key, step] : keys) {
      form().Widget(control)->setFocus(Qt::TabFocusReason);
      QTest::keyClick(Focus(), key);
      EXPECT_EQ(Focus(), form().Widget(AlongArrowPath(control, step)))
          << Definition(control).name << " " << key;
    }
  }
  // In an edit field the arrows move the caret.
  form().Edit3->setFocus(Qt::TabFocusReason);
  form().Edit3->setCursorPosition(0);
  QTest::keyClick(Focus(), Qt::Key_Right);
  EXPECT_EQ(Focus(), form().Edit3);
  EXPECT_EQ(form().Edit3->cursorPosition(), 1);
}

TEST_F(MainWindow, TabFromAGroupBoxGoesOnFromItsPlaceInTheTabSequence) {
  const struct {
    QWidget* groupBox;
    QWidget* next;
    QWidget* previous;
  } cases[] = {{form().GroupBox1, form().Button2, form().Button1},
               {form().GroupBox2, form().Button4, form().Button3}};
  for (const auto& c : cases) {
    c.groupBox->setFocus(Qt::OtherFocusReason);  // as the arrow keys give it the focus
    QTest::keyClick(c.groupBox, Qt::Key_Tab);
    EXPECT_EQ(Focus(), c.next) << c.groupBox->objectName().toStdString();
    c.groupBox->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(c.groupBox, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), c.previous) << c.groupBox->objectName().toStdString();
  }
}

TEST_F(MainWindow, UpAndDownInAFieldMoveTheCaretAndNeverScrollTheWindow) {
  form().resize(425, 150);  // scroll bars: Down would scroll the view
  QApplication::processEvents();
  QScrollBar* bar = form().ScrollArea()->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  form().Edit1->setText("12345");
  form().Edit1->setFocus(Qt::TabFocusReason);
  form().Edit1->setCursorPosition(2);
  QTest::keyClick(form().Edit1, Qt::Key_Up);
  EXPECT_EQ(form().Edit1->cursorPosition(), 1);
  QTest::keyClick(form().Edit1, Qt::Key_Down);
  QTest::keyClick(form().Edit1, Qt::Key_Down);
  EXPECT_EQ(form().Edit1->cursorPosition(), 3);
  QTest::keyClick(form().Edit1, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(form().Edit1->selectedText(), "4");
  const int scrolled = bar->value();
  QTest::keyClick(form().Edit1, Qt::Key_PageDown);
  QTest::keyClick(form().Edit1, Qt::Key_Down);
  EXPECT_EQ(bar->value(), scrolled);
  EXPECT_EQ(Focus(), form().Edit1);
}

TEST_F(MainWindow, AResultShowsItsBeginning) {
  form().Edit1->setText("1E17");
  QTest::mouseClick(form().Button1, Qt::LeftButton);
  EXPECT_EQ(form().Edit2->text(), "3.93700787401575E18");
  EXPECT_EQ(form().Edit2->cursorPosition(), 0);
  // A field that gets its default text shows its beginning too.
  form().Edit3->clear();
  QTest::mouseClick(form().Button3, Qt::LeftButton);
  EXPECT_EQ(form().Edit3->text(), "10");
  EXPECT_EQ(form().Edit3->cursorPosition(), 0);
}

// A field that the focus leaves shows its text from the first character: a
// long number, selected whole as Tab gave it the focus, is not left
// scrolled to its end. Typed or written by a conversion, every field.
TEST_F(MainWindow, AFieldTheFocusLeavesShowsItsTextFromItsBeginning) {
  form().Edit1->setText("1");
  QTest::mouseClick(form().Button1, Qt::LeftButton);  // 39.3700787401575
  form().Edit3->setText("123456789012345678");
  // Where the caret at 0 is drawn in a field whose text fits: nothing scrolled.
  const auto caret = [](QLineEdit* field) {
    QApplication::processEvents();
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  };
  ASSERT_EQ(form().Edit4->text(), "0.254");
  form().Edit4->setCursorPosition(0);
  const int unscrolled = caret(form().Edit4);
  form().Edit1->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 8; ++i) {
    QLineEdit* field = qobject_cast<QLineEdit*>(Focus());
    QTest::keyClick(Focus(), Qt::Key_Tab);
    if (field == nullptr) continue;
    const std::string name = field->objectName().toStdString();
    EXPECT_FALSE(field->hasSelectedText()) << name;
    EXPECT_EQ(field->cursorPosition(), 0) << name;
    EXPECT_EQ(caret(field), unscrolled) << name;
  }
  EXPECT_EQ(Focus(), form().Edit1);
}

TEST_F(MainWindow, ActivatedAgainTheWindowKeepsItsFocusAndSelection) {
  form().Edit3->setFocus(Qt::TabFocusReason);
  form().Edit3->setSelection(0, 1);
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  EXPECT_EQ(Focus(), form().Edit3);
  EXPECT_EQ(form().Edit3->selectedText(), "1");
}

TEST_F(MainWindow, EnterAndEscapeInAFieldStartNothing) {
  form().Edit1->setText("25.4");
  for (auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(form().Edit1, key);
    EXPECT_EQ(form().Edit2->text(), "39.37");
    EXPECT_EQ(form().Edit1->text(), "25.4");
    EXPECT_TRUE(form().isVisible());
  }
}

TEST_F(MainWindow, ANumberWiderThanItsFieldIsShownWholeOnHoverAndFocus) {
  QLineEdit* field = form().Edit2;
  form().Edit1->setText("1.2345678E14");  // shows 15 digits and E15, wider than the field
  QTest::mouseClick(form().Button1, Qt::LeftButton);
  ASSERT_TRUE(field->text().endsWith("E15")) << field->text().toStdString();
  EXPECT_EQ(field->toolTip(), field->text());
  QToolTip::hideText();
  field->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), field->text());
  // A double-click takes the whole number, not the digits between E and the separator.
  QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
  EXPECT_EQ(field->selectedText(), field->text());
  // A text that fits needs no tooltip.
  form().Edit1->setText("25.4");
  QTest::mouseClick(form().Button1, Qt::LeftButton);
  EXPECT_EQ(field->toolTip(), "");
}

TEST_F(MainWindow, AltWithALetterTypesNothingIntoAField) {
  form().Edit1->setText("25.4");
  form().Edit1->selectAll();
  QTest::keyClick(form().Edit1, Qt::Key_X, Qt::AltModifier);
  QTest::keyClick(form().Edit1, Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(form().Edit1->text(), "25.4");
  // AltGr (Ctrl+Alt on some systems) still types what the keyboard gives.
  QTest::keyClick(form().Edit1, Qt::Key_7, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(form().Edit1->text(), "7");
}

TEST_F(MainWindow, MouseClickInAFieldSelectsNothing) {
  QTest::mouseClick(form().Edit3, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(Focus(), form().Edit3);
  EXPECT_FALSE(form().Edit3->hasSelectedText());
}

// Pastes the clipboard into the focused field as the user does, with Ctrl+V.
void PasteByKey(QLineEdit* field, const QString& clipboard) {
  QApplication::clipboard()->setText(clipboard);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

TEST_F(MainWindow, APasteTooLongForAFieldLeavesItAsItWasAndSaysSo) {
  const QString longest(kMaxFieldLength, QLatin1Char('7'));
  for (const QString& pasted :
       {longest + u'7', longest + u'7' + u'\n',
        QString(10 * kMaxFieldLength, QLatin1Char('7'))}) {
    QLineEdit* field = form().Edit3;
    field->setText("12");
    field->selectAll();
    QToolTip::hideText();
    PasteByKey(field, pasted);
    EXPECT_EQ(field->text(), "12") << pasted.size();  // never a number cut short
    QApplication::processEvents();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), RefusalTip(Refusal::TooLong));
  }
  // So is a paste from the field's menu.
  QLineEdit* field = form().Edit1;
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

TEST_F(MainWindow, PastesAndDropsGoInWithoutTheirLineBreaksAtTheEndOrNotAtAll) {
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
  QLineEdit* field = form().Edit1;
  for (const auto& c : cases) {
    const auto name = testing::PrintToString(c.given.left(12).toStdString());
    for (const bool drop : {false, true}) {
      field->setText("3");
      field->selectAll();
      // A tip that only a refusal replaces (a hidden tip lingers a while).
      QToolTip::showText(field->mapToGlobal(QPoint(0, 0)), "-", field);
      if (drop) {
        DropOnto(field, c.given);
      } else {
        PasteByKey(field, c.given);
      }
      EXPECT_EQ(field->text(), drop ? c.dropped : c.pasted) << name << (drop ? " dropped" : "");
      QApplication::processEvents();
      EXPECT_EQ(QToolTip::text(), c.refused == Refusal::None ? "-" : RefusalTip(c.refused))
          << name << (drop ? " dropped" : "");
    }
  }
  // A drop goes in beside the text, never over it: one character too many.
  field->setText("3");
  DropOnto(field, longest + "1");
  EXPECT_EQ(field->text(), "3");
  QApplication::processEvents();
  EXPECT_EQ(QToolTip::text(), RefusalTip(Refusal::TooLong));

  field->selectAll();
  PasteByKey(field, "25.4\r\n");
  QTest::mouseClick(form().Button1, Qt::LeftButton);
  EXPECT_EQ(form().Edit2->text(), "1000");
}

// A tip stands for the text it was shown for: the field's text changing
// hides it, also where no key or click did (a conversion by the program).
TEST_F(MainWindow, ATipHidesAsItsFieldsTextChanges) {
  // Hidden at once, not when the tip's time (kTipMilliseconds) runs out.
  const auto hidden = [] { return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000); };
  const auto tipShows = [](const QString& text) {
    QApplication::processEvents();
    return QToolTip::isVisible() && QToolTip::text() == text;
  };
  // Why a paste was refused, below the input field.
  form().Edit1->setFocus(Qt::TabFocusReason);
  PasteByKey(form().Edit1, "2.54\t3");
  ASSERT_TRUE(tipShows(RefusalTip(Refusal::Tab)));
  form().Edit1->setText("1E17");
  EXPECT_TRUE(hidden());
  // The whole text of a result, which the next conversion replaces.
  form().Button1->click();
  form().Edit2->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tipShows("3.93700787401575E18"); }));
  form().Edit1->setText("1");
  form().Button1->click();
  EXPECT_TRUE(hidden());
}

// The table of field scenarios, driven through the window's widgets by the
// keys, clicks, pastes and drops that it names.
class FieldScenarios : public MainWindow {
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
      while (x < field->width() && field->cursorPositionAt(QPoint(x, field->height() / 2)) < at) ++x;
      DropOnto(field, text, QPoint(x, field->height() / 2));
    } else {
      ADD_FAILURE() << "line " << step.line << ": no step " << step.verb;
    }
  }

  std::u16string Found(const scenarios::ScenarioStep& step) {
    const auto& w = step.words;
    if (step.verb == "focus")
      return Focus() != nullptr ? Focus()->objectName().toStdU16String() : u"none";
    if (step.verb == "tip" || step.verb == "notip")
      return QToolTip::isVisible() ? QToolTip::text().toStdU16String() : u"";
    QLineEdit* field = FieldNamed(w.at(0));
    if (step.verb == "text") return field->text().toStdU16String();
    if (step.verb == "selection") {
      const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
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
      (void)QTest::qWaitFor([&] { return Found(step) == expected; }, step.verb == "notip" ? 1500 : 5000);
      EXPECT_EQ(QString::fromStdU16String(Found(step)).toStdString(),
                QString::fromStdU16String(expected).toStdString())
          << "line " << step.line << ": " << step.verb;
    }
  }
}

// A tip stands kTipGap pixels below its field's left edge, as in the other
// windows, not a cursor's height lower (where Qt puts a tip for the pointer).
TEST_F(MainWindow, ATipStandsJustBelowItsField) {
  form().Edit1->setFocus(Qt::TabFocusReason);
  PasteByKey(form().Edit1, "2.54\t3");
  QWidget* tip = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->inherits("QTipLabel") && window->isVisible()) tip = window;
    return tip != nullptr;
  }));
  EXPECT_EQ(tip->frameGeometry().topLeft(),
            form().Edit1->mapToGlobal(QPoint(0, form().Edit1->height() + kTipGap)));
}

TEST_F(MainWindow, LabelsShowTheirGroupBoxsColour) {
  QApplication::processEvents();
  const QImage window = form().grab().toImage();
  for (const QLabel* label : {form().Label1, form().Label2, form().Label3, form().Label4}) {
    const QPoint corner = label->mapTo(&form(), QPoint(0, 0));
    // Beside the label inside the group box, and the label's own corner (no
    // glyph reaches it).
    EXPECT_EQ(window.pixel(corner - QPoint(3, 0)), window.pixel(corner))
        << label->objectName().toStdString();
  }
}

// WCAG's contrast ratio of two colours.
double ContrastRatio(const QColor& a, const QColor& b) {
  return dunmere::ContrastRatio(a.rgb() & 0xFFFFFF, b.rgb() & 0xFFFFFF);
}

// A dark desktop theme's colours, as such themes give them to Qt.
QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(53, 53, 53));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(35, 35, 35));
  dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(53, 53, 53));
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  return dark;
}

TEST(Palettes, EveryFieldIsReadableAndShowsItsSelectionOnLightAndDarkDesktops) {
  const QPalette light = QApplication::palette();
  for (const auto& [name, palette] :
       {std::pair("light", light), std::pair("dark", DarkPalette())}) {
    SCOPED_TRACE(name);
    QApplication::setPalette(palette);
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const QLineEdit* field : {form.Edit1, form.Edit2, form.Edit3, form.Edit4}) {
      SCOPED_TRACE(field->objectName().toStdString());
      const QPalette& used = field->palette();
      EXPECT_GE(ContrastRatio(used.color(QPalette::Text), used.color(QPalette::Base)), 4.5);
      // Selected text is readable, and a selection stands out from the field.
      EXPECT_GE(
          ContrastRatio(used.color(QPalette::HighlightedText), used.color(QPalette::Highlight)),
          3.0);
      EXPECT_GE(ContrastRatio(used.color(QPalette::Highlight), used.color(QPalette::Base)), 1.5);
    }
    // The output fields keep the definition's colour on every desktop.
    EXPECT_EQ(form.Edit2->palette().color(QPalette::Base), QColor(166, 202, 240));
  }
  QApplication::setPalette(light);
}

TEST(Palettes, CaptionsOnTheFormStayLegibleWhateverItsColour) {
  const QPalette saved = QApplication::palette();
  for (const QColor colour : {QColor(Qt::black), QColor(Qt::white)}) {
    SCOPED_TRACE(colour.name().toStdString());
    // A desktop whose window text is the window's own colour.
    QPalette palette = saved;
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, colour);
    QApplication::setPalette(palette);
    TForm1 form;
    for (const QWidget* caption : std::initializer_list<const QWidget*>{
             form.Label1, form.Label2, form.Label3, form.Label4, form.GroupBox1, form.GroupBox2}) {
      EXPECT_GE(ContrastRatio(caption->palette().color(QPalette::WindowText),
                              form.palette().color(QPalette::Window)),
                4.5)
          << caption->objectName().toStdString();
    }
  }
  QApplication::setPalette(saved);
}

// The window's face is the first of the definition's faces that the desktop
// has, in the window and in its controls' own fonts.
TEST(Fonts, TheFirstOfTheDefinitionsFacesThatIsInstalled) {
  QString installed;
  for (const char* face : kFaces) {
    if (QFontDatabase::hasFamily(QString::fromUtf8(face))) {
      installed = QString::fromUtf8(face);
      break;
    }
  }
  if (installed.isEmpty()) GTEST_SKIP() << "none of the definition's faces is installed";
  TForm1 form;
  EXPECT_EQ(QFontInfo(form.font()).family().toStdString(), installed.toStdString());
  EXPECT_EQ(QFontInfo(form.Button1->font()).family().toStdString(), installed.toStdString());
}

// The text, one line in the font, is as wide and as high as the rectangle at most.
void ExpectTextFits(const QFont& font, const QString& text, const QRect& contents) {
  const QFontMetrics metrics(font);
  EXPECT_LE(metrics.horizontalAdvance(text), contents.width()) << text.toStdString();
  EXPECT_LE(metrics.height(), contents.height()) << text.toStdString();
}

// Run at 1x, and by ctest at 1.5x and 2x (QT_SCALE_FACTOR).
// A new palette of the desktop's (a dark theme) colours the window anew:
// captions legible on the new form colour, the result fields sky blue, and
// back again.
TEST_F(MainWindow, TheWindowIsColouredAnewWhenTheDesktopsColoursChange) {
  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::WindowText, QColor(0x30, 0x30, 0x30));  // illegible on it
  for (const QPalette& desktop : {dark, light}) {
    QApplication::setPalette(desktop);
    QApplication::processEvents();
    const QRgb background = desktop.color(QPalette::Window).rgb() & 0xFFFFFF;
    const RoleColours expected =
        ColoursOf(ColourRole::Form, {background, desktop.color(QPalette::WindowText).rgb() & 0xFFFFFF});
    for (QWidget* caption : {static_cast<QWidget*>(form().Label1), static_cast<QWidget*>(form().GroupBox2)}) {
      const QPalette shown = caption->palette();
      EXPECT_EQ(shown.color(QPalette::Window).rgb() & 0xFFFFFF, background);
      EXPECT_EQ(shown.color(QPalette::WindowText).rgb() & 0xFFFFFF, expected.text)
          << caption->objectName().toStdString();
      EXPECT_GE(ContrastRatio(expected.text, background), kLegibleContrast);
    }
    EXPECT_EQ(form().Edit4->palette().color(QPalette::Base), QColor(166, 202, 240));
  }
}

TEST_F(MainWindow, EveryCaptionAndTextFitsItsControl) {
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    ASSERT_EQ(form().devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
  }
  for (QPushButton* button : {form().Button1, form().Button2, form().Button3, form().Button4}) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    ExpectTextFits(button->font(), button->text(), contents);
  }
  for (QLineEdit* field : {form().Edit1, form().Edit2, form().Edit3, form().Edit4}) {
    // As the field sets up its own frame (its set-up function is not public).
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    ExpectTextFits(field->font(), field->text(), contents);
  }
  for (QGroupBox* box : {form().GroupBox1, form().GroupBox2}) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->title()), label.width());
    // Its labels stand inside it.
    for (const QLabel* unit : box->findChildren<QLabel*>())
      EXPECT_TRUE(box->rect().contains(unit->geometry())) << unit->text().toStdString();
  }
}

TEST_F(MainWindow, TheLongestTextAFieldTakesConvertsExactly) {
  // 0.000…0254 with as many zeros as fit: a number, however long.
  const std::string longest = "0." + std::string(kMaxFieldLength - 5, '0') + "254";
  ASSERT_EQ(longest.size(), static_cast<std::size_t>(kMaxFieldLength));
  QApplication::clipboard()->setText(QString::fromStdString(longest));
  form().Edit1->selectAll();
  form().Edit1->paste();
  ASSERT_EQ(form().Edit1->text().size(), kMaxFieldLength);
  QTest::mouseClick(form().Button1, Qt::LeftButton);
  NumberText expected;
  ASSERT_TRUE(TryConvertText(kMmToMil, longest, '.', expected));
  EXPECT_EQ(form().Edit2->text().toStdString(), expected.View());
}

TEST_F(MainWindow, RepeatedPastesKeepABoundedUndoHistory) {
  QLineEdit* field = form().Edit1;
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

TEST_F(MainWindow, EveryKeystrokeInALongTextCanBeUndone) {
  QLineEdit* field = form().Edit3;
  const QString before(20000, QLatin1Char('9'));
  field->setText(before);
  field->end(false);
  QTest::keyClicks(field, "1234");
  ASSERT_EQ(field->text(), before + "1234");
  for (int i = 0; i < 4; ++i) field->undo();
  EXPECT_EQ(field->text(), before);
}

TEST_F(MainWindow, CiaoEndsTheEventLoopWithExitCodeZero) {
  EXPECT_EQ(ExecEndedBy([&] { QTest::mouseClick(form().Button4, Qt::LeftButton); }), 0);
  EXPECT_FALSE(form().isVisible());
}

TEST_F(MainWindow, ScrollBarsOnlyWhenTheControlsDoNotFit) {
  const auto bars = [&] {
    QApplication::processEvents();
    return std::pair(form().ScrollArea()->horizontalScrollBar()->isVisible(),
                     form().ScrollArea()->verticalScrollBar()->isVisible());
  };
  EXPECT_EQ(bars(), std::pair(false, false));
  form().resize(400, 268);
  EXPECT_EQ(bars().first, true);
  form().resize(425, 216);
  EXPECT_EQ(bars(), std::pair(false, true));
  form().resize(1000, 800);  // controls keep their places and sizes
  EXPECT_EQ(bars(), std::pair(false, false));
  EXPECT_EQ(form().Edit1->geometry(), QRect(32, 32, 121, 28));
  EXPECT_EQ(form().GroupBox2->geometry(), QRect(224, 8, 177, 169));
}

TEST_F(MainWindow, TheFocusNeverRestsWhereItCannotBeSeen) {
  form().resize(200, 120);
  QApplication::processEvents();
  QWidget* viewport = form().ScrollArea()->viewport();
  const auto shownWhole = [&](const QWidget* control) {
    return viewport->rect().contains(
        QRect(control->mapTo(viewport, QPoint(0, 0)), control->size()));
  };
  ASSERT_FALSE(shownWhole(form().Button4)) << "the window is not small enough for the test";
  // Every control along the tab ring, reached by Tab, shows whole.
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_TRUE(shownWhole(Focus())) << Focus()->objectName().toStdString();
  }
  // And backwards, and along the arrow path.
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(Focus(), Qt::Key_Backtab);
    EXPECT_TRUE(shownWhole(Focus())) << Focus()->objectName().toStdString();
  }
  // A group box larger than the view shows from its start.
  const auto shownFromItsStart = [&](const QWidget* control) {
    return viewport->rect().contains(control->mapTo(viewport, QPoint(0, 0)));
  };
  form().Button1->setFocus();
  for (int i = 0; i < 10; ++i) {
    QTest::keyClick(Focus(), Qt::Key_Right);
    if (qobject_cast<QLineEdit*>(Focus()) != nullptr) QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_TRUE(shownWhole(Focus()) || shownFromItsStart(Focus()))
        << Focus()->objectName().toStdString();
  }
}

TEST_F(MainWindow, LocaleChangeAppliesToTheNextConversion) {
  const QByteArray savedAll = qgetenv("LC_ALL"), savedLang = qgetenv("LANG");
  qunsetenv("LC_ALL");
  qputenv("LANG", "de_DE.UTF-8");
  QEvent change(QEvent::LocaleChange);
  QApplication::sendEvent(&form(), &change);
  form().Edit1->setText("1,5");
  QTest::mouseClick(form().Button1, Qt::LeftButton);
  EXPECT_EQ(form().Edit2->text(), "59,0551181102362");
  qputenv("LC_ALL", savedAll);
  qputenv("LANG", savedLang);
  LoadNumberFormatSettings(".");
}

struct AboutClose {
  const char* name;
  std::function<void(QMessageBox&)> close;
};

TEST_F(MainWindow, AboutBoxEveryWayOfClosingReturnsFocusToAbout) {
  const AboutClose ways[] = {
      {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
      {"Space", [](QMessageBox& box) { QTest::keyClick(box.focusWidget(), Qt::Key_Space); }},
      {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
      {"click",
       [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); }},
      {"close box", [](QMessageBox& box) { box.close(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    WithModal(
        [&] { QTest::mouseClick(form().Button2, Qt::LeftButton); },
        [&](QMessageBox& box) {
          EXPECT_EQ(box.windowTitle(), "Information");
          EXPECT_EQ(box.text(), "Small tool for PCB calculation by Holbrath, v 0.1.");
          EXPECT_EQ(box.icon(), QMessageBox::Information);
          EXPECT_TRUE(box.findChild<QDialogButtonBox*>()->centerButtons());  // OK centred below
          ASSERT_EQ(box.buttons().size(), 1);
          EXPECT_EQ(box.focusWidget(), box.button(QMessageBox::Ok));
          EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Ok));
          EXPECT_TRUE(box.isModal());
          const QRect screen = form().screen()->geometry();
          EXPECT_LE((box.frameGeometry().center() - screen.center()).manhattanLength(), 2);
          way.close(box);
        });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    EXPECT_EQ(Focus(), form().Button2);
    EXPECT_EQ(form().Edit2->text(), "39.37");
  }
}

TEST_F(MainWindow, MainWindowTakesNoInputWhileTheAboutBoxIsOpen) {
  WithModal([&] { QTest::mouseClick(form().Button2, Qt::LeftButton); },
            [&](QMessageBox& box) {
              // Input as the window system delivers it, which modality filters.
              form().Edit1->setText("25.4");
              QWindow* window = form().windowHandle();
              const QPoint button1 =
                  form().Button1->mapTo(&form(), form().Button1->rect().center());
              QTest::mouseClick(window, Qt::LeftButton, {}, button1);
              QTest::keyClick(window, Qt::Key_Return);
              EXPECT_EQ(form().Edit2->text(), "39.37");
              EXPECT_TRUE(box.isVisible());
              box.close();
            });
}

// An object whose events fail, as an escaping failure would.
class Failing : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("something broke");
    return QObject::event(event);
  }
};

TEST_F(MainWindow, FailureThatEscapesAHandlerIsShownAndTheProgramGoesOn) {
  Failing failing;
  WithModal(
      [&] {
        QEvent event(QEvent::User);
        QApplication::sendEvent(&failing, &event);
      },
      [&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), static_cast<TApplication*>(qApp)->Title());
        EXPECT_EQ(box.text(), "something broke");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        QTest::keyClick(&box, Qt::Key_Return);
      });
  QTest::mouseClick(form().Button1, Qt::LeftButton);
  EXPECT_EQ(form().Edit2->text(), "39.3700787401575");
}

TEST_F(MainWindow, AFailureWhileTheErrorBoxIsOpenIsCountedNotStacked) {
  Failing failing;
  auto* application = static_cast<TApplication*>(qApp);
  const int before = application->FailuresNotShown();
  WithModal(
      [&] {
        QEvent event(QEvent::User);
        QApplication::sendEvent(&failing, &event);
      },
      [&](QMessageBox& box) {
        QEvent again(QEvent::User);
        QApplication::sendEvent(&failing, &again);  // no second box: this returns at once
        EXPECT_EQ(QApplication::activeModalWidget(), &box);
        EXPECT_EQ(application->FailuresNotShown(), before + 1);
        box.close();
      });
}

TEST_F(MainWindow, SessionEndSignalsCloseTheAboutBoxAndTheWindow) {
  SessionEnd sessionEnd;
  Form1 = &form();
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    form().show();
    WithModal([&] { QTest::mouseClick(form().Button2, Qt::LeftButton); },
              [&](QMessageBox&) { std::raise(signal); });
    EXPECT_FALSE(form().isVisible()) << signal;
  }
  Form1 = nullptr;
}

TEST_F(MainWindow, EveryControlHasAnAccessibleNameAndTheFieldsSayTheirUnit) {
  const QList<QWidget*> controls =
      form().findChildren<QWidget*>(QRegularExpression("^(Edit|Button|Label|GroupBox)[1-4]$"));
  ASSERT_EQ(controls.size(), 14);
  for (const QWidget* control : controls) {
    EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    EXPECT_FALSE(control->accessibleDescription().isEmpty()) << control->objectName().toStdString();
  }
  EXPECT_EQ(form().Edit1->accessibleName(), "millimetres to convert");
  EXPECT_EQ(form().Edit4->accessibleName(), "result in millimetres");
  // Nothing of it shows: the captions are those of the definition.
  EXPECT_EQ(form().Button1->text(), "mm => mil");
}

TEST(ApplicationTitleRule, FromTheProgramFileName) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {{"/usr/bin/LENGTHS.EXE", "Lengths"},
               {"C/Mm2Mil.Tool.exe", "Mm2mil"},
               {"conv.exe", "conv"},
               {"/opt/dunmere/bin/dunmere", "dunmere"},
               {"/x/ÄBC.D", "Äbc"},
               {"/x/.hidden", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(c.path), QLocale::c()), QString::fromUtf8(c.title))
        << c.path;
  }
  EXPECT_EQ(ApplicationTitle("/bin/IVAN", QLocale(QLocale::Turkish)), QString::fromUtf8("Ivan"));
}

// Run by ctest under a Wayland compositor (Weston, headless); skipped elsewhere.
// The compositor takes no input from outside, so the test's input goes in
// through Qt's own test events.
TEST(Wayland, TheWindowRunsNativelyConvertsShowsTheAboutBoxAndEndsWithZero) {
  if (QGuiApplication::platformName() != "wayland") GTEST_SKIP() << "runs under Wayland";
  LoadNumberFormatSettings(".");
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowHandle()->title(), "Dunmere");
  form.Edit1->setText("25.4");
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(form.Edit2->text(), "1000");
  form.Edit3->setText("1000");
  QTest::mouseClick(form.Button3, Qt::LeftButton);
  EXPECT_EQ(form.Edit4->text(), "25.4");

  WithModal([&] { QTest::mouseClick(form.Button2, Qt::LeftButton); },
            [](QMessageBox& box) {
              EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
              EXPECT_EQ(box.windowTitle(), "Information");
              // Qt draws the frame here, with the buttons its window asks for.
              const Qt::WindowFlags frame = box.windowHandle()->flags();
              EXPECT_TRUE(frame & Qt::WindowCloseButtonHint);
              EXPECT_FALSE(frame & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
              QTest::keyClick(&box, Qt::Key_Escape);
            });
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  EXPECT_EQ(ExecEndedBy([&] { QTest::mouseClick(form.Button4, Qt::LeftButton); }), 0);
}

// Run by ctest on an offscreen desktop of several screens, from 400 × 300 to
// 1920 × 1200; skipped on a desktop of one screen.
TEST(AboutBoxOnScreens, SizedToItsTextWrappedOnlyWhenWiderThanHalfTheScreen) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) GTEST_SKIP() << "runs on the desktop of several screens";
  for (QScreen* screen : screens) {
    SCOPED_TRACE(screen->name().toStdString());
    QWidget owner;
    owner.setGeometry(QRect(screen->geometry().topLeft() + QPoint(10, 10), QSize(100, 80)));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    ASSERT_EQ(owner.screen(), screen);
    WithModal(
        [&] { AboutBox(&owner).Show(); },
        [&](QMessageBox& box) {
          const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
          const auto* buttons = box.findChild<QDialogButtonBox*>();
          ASSERT_TRUE(label != nullptr && buttons != nullptr);
          const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
          EXPECT_EQ(label->wordWrap(), textWidth > screen->geometry().width() / 2);
          // Where the label draws its text, wrapped or not, in the box's coordinates.
          const QRect drawn = label->fontMetrics().boundingRect(
              label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, label->text());
          const QRect text(label->mapTo(&box, drawn.topLeft()), drawn.size());
          EXPECT_TRUE(box.rect().contains(text))
              << "text " << text.x() << "," << text.y() << " " << text.width() << "x"
              << text.height() << " in a box of " << box.width() << "x" << box.height();
          EXPECT_LE(text.bottom(), buttons->geometry().top()) << "the text runs into the button";
          EXPECT_LE(box.frameGeometry().width(), screen->geometry().width());
          EXPECT_LE((box.frameGeometry().center() - screen->geometry().center()).manhattanLength(),
                    2);
          box.accept();
        });
  }
}

// Run by ctest under a real X server whose desktop sets the resolution
// (Xft.dpi) that DUNMERE_EXPECTED_DPI names; skipped elsewhere. The window
// stands as the window description lays it out on this screen (whose rule
// its own tests check by hand), with the height of "0" in the window font
// that the resolution gives the face.
TEST(HighResolution, TheWindowScalesByItsOwnRuleAndKeepsItsPlaceAndOuterSize) {
  const QByteArray expectedDpi = qgetenv("DUNMERE_EXPECTED_DPI");
  if (expectedDpi.isEmpty()) GTEST_SKIP() << "runs at a resolution that the test command sets";
  const int dpi = expectedDpi.toInt();
  const std::map<int, int> textHeights{{120, 16}, {144, 20}, {192, 25}};
  ASSERT_TRUE(textHeights.contains(dpi)) << "no text height known for " << dpi << " dpi";
  LoadNumberFormatSettings(".");
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Qt does not scale the window a second time, on top of the window's rule.
  EXPECT_EQ(form.devicePixelRatio(), 1.0);
  EXPECT_EQ(qRound(form.screen()->logicalDotsPerInchY()), dpi);
  EXPECT_EQ(form.frameGeometry(), QRect(490, 332, 425, 268));

  const Form1Layout layout = LayOut(QtScreenMeasure(form.screen()));
  ASSERT_EQ(layout.textHeight, textHeights.at(dpi))
      << "the window font's text is not as high as the resolution should make it";
  EXPECT_EQ(form.font().pixelSize(), -layout.fonts[0].height);
  for (const ControlDefinition& control : kForm1Controls) {
    SCOPED_TRACE(control.name);
    const QWidget* widget = form.Widget(control.id);
    const Rect& place = layout.Place(control.id);
    EXPECT_EQ(widget->geometry(), QRect(place.left, place.top, place.width, place.height));
    EXPECT_EQ(widget->font().pixelSize(), -layout.FontOf(control.id).height);
    EXPECT_EQ(widget->font().bold(), layout.FontOf(control.id).bold);
  }
  // A field is as high as a line edit makes itself for its font.
  EXPECT_EQ(form.Edit1->height(), form.Edit1->sizeHint().height());
}

}  // namespace
}  // namespace dunmere

int main(int argc, char** argv) {
  // Offscreen unless a test command names a real window system.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  dunmere::TApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the tests close windows many times
  return RUN_ALL_TESTS();
}
