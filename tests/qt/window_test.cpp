// The main window: its start, its conversions by mouse and by keys, the tab
// ring and the arrow path, the focus, scrolling, the end, the decimal
// separator, accessible names and the application title.
#include "window_fixture.h"

namespace dunmere {
namespace {

TEST_F(MainWindowTest, InitialStateFollowsTheDefinition) {
  EXPECT_EQ(form().windowTitle(), "Dunmere");
  EXPECT_EQ(form().frameGeometry().topLeft(), QPoint(490, 332));
  EXPECT_EQ(form().frameGeometry().size(), QSize(425, 268));
  EXPECT_EQ(form().millimetreInput->text(), "1");
  EXPECT_EQ(form().milResult->text(), "39.37");
  EXPECT_EQ(form().milInput->text(), "10");
  EXPECT_EQ(form().millimetreResult->text(), "0.254");
  EXPECT_EQ(Focus(), form().millimetreInput);
  EXPECT_EQ(form().millimetreInput->selectedText(), "1");
  EXPECT_EQ(form().mmToMilButton->text(), "mm => mil");
  EXPECT_EQ(form().milToMmButton->text(), "mil => mm");
  EXPECT_EQ(form().mmToMilGroup->title(), "mm2mil");
  EXPECT_EQ(form().milResultUnit->text(), "mil");
  EXPECT_EQ(form().millimetreInput->geometry(), QRect(32, 32, 121, 28));
  EXPECT_EQ(form().closeButton->geometry(), QRect(224, 192, 75, 25));
  EXPECT_EQ(form().milResult->palette().color(QPalette::Base), QColor(166, 202, 240));
  EXPECT_EQ(form().milResult->font().pixelSize(), 16);
  EXPECT_TRUE(form().milResult->font().bold());
  // The labels sit inside the group boxes, right of their fields.
  EXPECT_EQ(form().millimetreInputUnit->mapTo(&form(), QPoint(0, 0)), QPoint(160, 40));
  EXPECT_EQ(form().millimetreResultUnit->mapTo(&form(), QPoint(0, 0)), QPoint(368, 88));
}

// The start texts are written with the separator in force, as results are.
TEST(StartTexts, HaveTheSeparatorInForce) {
  LoadNumberFormatSettings(",");
  MainWindow form;
  LoadNumberFormatSettings(".");
  EXPECT_EQ(form.milResult->text(), "39,37");
  EXPECT_EQ(form.millimetreResult->text(), "0,254");
}

TEST_F(MainWindowTest, ConversionsByMouse) {
  form().millimetreInput->setText("25.4");
  QTest::mouseClick(form().mmToMilButton, Qt::LeftButton);
  EXPECT_EQ(form().milResult->text(), "1000");
  form().milInput->setText("");
  QTest::mouseClick(form().milToMmButton, Qt::LeftButton);
  EXPECT_EQ(form().milInput->text(), "10");
  EXPECT_EQ(form().millimetreResult->text(), "0.254");
  form().milInput->setText("abc");
  QTest::mouseClick(form().milToMmButton, Qt::LeftButton);
  EXPECT_EQ(form().millimetreResult->text(), "false input");
  EXPECT_EQ(form().milResult->text(), "1000");  // the other converter stays as it was
}

TEST_F(MainWindowTest, WritingTheTextAFieldHoldsLeavesCaretAndSelection) {
  form().millimetreResult->setSelection(2, 2);              // "25" of "0.254"
  QTest::mouseClick(form().milToMmButton, Qt::LeftButton);  // 10 mil is 0.254 mm: the same text
  EXPECT_EQ(form().millimetreResult->text(), "0.254");
  EXPECT_EQ(form().millimetreResult->selectedText(), "25");
}

TEST_F(MainWindowTest, ConversionsByKeyboard) {
  QTest::keyClicks(Focus(), "25.4");  // replaces the selected "1"
  EXPECT_EQ(form().millimetreInput->text(), "25.4");
  QTest::keyClick(Focus(), Qt::Key_Tab);
  QTest::keyClick(Focus(), Qt::Key_Tab);
  ASSERT_EQ(Focus(), form().mmToMilButton);
  QTest::keyClick(Focus(), Qt::Key_Return);
  EXPECT_EQ(form().milResult->text(), "1000");

  form().milInput->setText("1000");
  form().milToMmButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Focus(), Qt::Key_Space);
  EXPECT_EQ(form().millimetreResult->text(), "25.4");

  // Enter with a modifier presses nothing.
  form().millimetreInput->setText("2.54");
  form().mmToMilButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Focus(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(form().milResult->text(), "1000");
  QTest::keyClick(Focus(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(form().milResult->text(), "100");
}

TEST_F(MainWindowTest, TabRingBothWaysSkipsGroupBoxesAndLabels) {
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
  EXPECT_EQ(Focus(), form().millimetreInput);
  // A field reached by Tab has its whole text selected.
  QTest::keyClick(Focus(), Qt::Key_Tab);
  EXPECT_EQ(form().milResult->selectedText(), "39.37");
}

TEST_F(MainWindowTest, ArrowKeysWalkButtonsAndGroupBoxes) {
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
  form().milInput->setFocus(Qt::TabFocusReason);
  form().milInput->setCursorPosition(0);
  QTest::keyClick(Focus(), Qt::Key_Right);
  EXPECT_EQ(Focus(), form().milInput);
  EXPECT_EQ(form().milInput->cursorPosition(), 1);
}

TEST_F(MainWindowTest, TabFromAGroupBoxGoesOnFromItsPlaceInTheTabSequence) {
  const struct {
    QWidget* groupBox;
    QWidget* next;
    QWidget* previous;
  } cases[] = {{form().mmToMilGroup, form().aboutButton, form().mmToMilButton},
               {form().milToMmGroup, form().closeButton, form().milToMmButton}};
  for (const auto& c : cases) {
    c.groupBox->setFocus(Qt::OtherFocusReason);  // as the arrow keys give it the focus
    QTest::keyClick(c.groupBox, Qt::Key_Tab);
    EXPECT_EQ(Focus(), c.next) << c.groupBox->objectName().toStdString();
    c.groupBox->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(c.groupBox, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), c.previous) << c.groupBox->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, UpAndDownInAFieldMoveTheCaretAndNeverScrollTheWindow) {
  form().resize(425, 150);  // scroll bars: Down would scroll the view
  QApplication::processEvents();
  QScrollBar* bar = form().ScrollArea()->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  form().millimetreInput->setText("12345");
  form().millimetreInput->setFocus(Qt::TabFocusReason);
  form().millimetreInput->setCursorPosition(2);
  QTest::keyClick(form().millimetreInput, Qt::Key_Up);
  EXPECT_EQ(form().millimetreInput->cursorPosition(), 1);
  QTest::keyClick(form().millimetreInput, Qt::Key_Down);
  QTest::keyClick(form().millimetreInput, Qt::Key_Down);
  EXPECT_EQ(form().millimetreInput->cursorPosition(), 3);
  QTest::keyClick(form().millimetreInput, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(form().millimetreInput->selectedText(), "4");
  const int scrolled = bar->value();
  QTest::keyClick(form().millimetreInput, Qt::Key_PageDown);
  QTest::keyClick(form().millimetreInput, Qt::Key_Down);
  EXPECT_EQ(bar->value(), scrolled);
  EXPECT_EQ(Focus(), form().millimetreInput);
}

TEST_F(MainWindowTest, AResultShowsItsBeginning) {
  form().millimetreInput->setText("1E17");
  QTest::mouseClick(form().mmToMilButton, Qt::LeftButton);
  EXPECT_EQ(form().milResult->text(), "3.93700787401575E18");
  EXPECT_EQ(form().milResult->cursorPosition(), 0);
  // A field that gets its default text shows its beginning too.
  form().milInput->clear();
  QTest::mouseClick(form().milToMmButton, Qt::LeftButton);
  EXPECT_EQ(form().milInput->text(), "10");
  EXPECT_EQ(form().milInput->cursorPosition(), 0);
}

// A field that the focus leaves shows its text from the first character: a
// long number, selected whole as Tab gave it the focus, is not left
// scrolled to its end. Typed or written by a conversion, every field.
TEST_F(MainWindowTest, AFieldTheFocusLeavesShowsItsTextFromItsBeginning) {
  form().millimetreInput->setText("1");
  QTest::mouseClick(form().mmToMilButton, Qt::LeftButton);  // 39.3700787401575
  form().milInput->setText("123456789012345678");
  // Where the caret at 0 is drawn in a field whose text fits: nothing scrolled.
  const auto caret = [](QLineEdit* field) {
    QApplication::processEvents();
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  };
  ASSERT_EQ(form().millimetreResult->text(), "0.254");
  form().millimetreResult->setCursorPosition(0);
  const int unscrolled = caret(form().millimetreResult);
  form().millimetreInput->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 8; ++i) {
    QLineEdit* field = qobject_cast<QLineEdit*>(Focus());
    QTest::keyClick(Focus(), Qt::Key_Tab);
    if (field == nullptr) continue;
    const std::string name = field->objectName().toStdString();
    EXPECT_FALSE(field->hasSelectedText()) << name;
    EXPECT_EQ(field->cursorPosition(), 0) << name;
    EXPECT_EQ(caret(field), unscrolled) << name;
  }
  EXPECT_EQ(Focus(), form().millimetreInput);
}

TEST_F(MainWindowTest, ActivatedAgainTheWindowKeepsItsFocusAndSelection) {
  form().milInput->setFocus(Qt::TabFocusReason);
  form().milInput->setSelection(0, 1);
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  EXPECT_EQ(Focus(), form().milInput);
  EXPECT_EQ(form().milInput->selectedText(), "1");
}

TEST_F(MainWindowTest, EnterAndEscapeInAFieldStartNothing) {
  form().millimetreInput->setText("25.4");
  for (auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(form().millimetreInput, key);
    EXPECT_EQ(form().milResult->text(), "39.37");
    EXPECT_EQ(form().millimetreInput->text(), "25.4");
    EXPECT_TRUE(form().isVisible());
  }
}

TEST_F(MainWindowTest, AltWithALetterTypesNothingIntoAField) {
  form().millimetreInput->setText("25.4");
  form().millimetreInput->selectAll();
  QTest::keyClick(form().millimetreInput, Qt::Key_X, Qt::AltModifier);
  QTest::keyClick(form().millimetreInput, Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(form().millimetreInput->text(), "25.4");
  // AltGr (Ctrl+Alt on some systems) still types what the keyboard gives.
  QTest::keyClick(form().millimetreInput, Qt::Key_7, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(form().millimetreInput->text(), "7");
}

TEST_F(MainWindowTest, MouseClickInAFieldSelectsNothing) {
  QTest::mouseClick(form().milInput, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(Focus(), form().milInput);
  EXPECT_FALSE(form().milInput->hasSelectedText());
}

TEST_F(MainWindowTest, CiaoEndsTheEventLoopWithExitCodeZero) {
  EXPECT_EQ(ExecEndedBy([&] { QTest::mouseClick(form().closeButton, Qt::LeftButton); }), 0);
  EXPECT_FALSE(form().isVisible());
}

TEST_F(MainWindowTest, ScrollBarsOnlyWhenTheControlsDoNotFit) {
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
  EXPECT_EQ(form().millimetreInput->geometry(), QRect(32, 32, 121, 28));
  EXPECT_EQ(form().milToMmGroup->geometry(), QRect(224, 8, 177, 169));
}

TEST_F(MainWindowTest, TheFocusNeverRestsWhereItCannotBeSeen) {
  form().resize(200, 120);
  QApplication::processEvents();
  QWidget* viewport = form().ScrollArea()->viewport();
  const auto shownWhole = [&](const QWidget* control) {
    return viewport->rect().contains(
        QRect(control->mapTo(viewport, QPoint(0, 0)), control->size()));
  };
  ASSERT_FALSE(shownWhole(form().closeButton)) << "the window is not small enough for the test";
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
  form().mmToMilButton->setFocus();
  for (int i = 0; i < 10; ++i) {
    QTest::keyClick(Focus(), Qt::Key_Right);
    if (qobject_cast<QLineEdit*>(Focus()) != nullptr) QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_TRUE(shownWhole(Focus()) || shownFromItsStart(Focus()))
        << Focus()->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, LocaleChangeAppliesToTheNextConversion) {
  const QByteArray savedAll = qgetenv("LC_ALL"), savedLang = qgetenv("LANG");
  qunsetenv("LC_ALL");
  qputenv("LANG", "de_DE.UTF-8");
  QEvent change(QEvent::LocaleChange);
  QApplication::sendEvent(&form(), &change);
  form().millimetreInput->setText("1,5");
  QTest::mouseClick(form().mmToMilButton, Qt::LeftButton);
  EXPECT_EQ(form().milResult->text(), "59,0551181102362");
  qputenv("LC_ALL", savedAll);
  qputenv("LANG", savedLang);
  LoadNumberFormatSettings(".");
}

TEST_F(MainWindowTest, EveryControlHasAnAccessibleNameAndTheFieldsSayTheirUnit) {
  const QList<QWidget*> controls =
      form().findChildren<QWidget*>(QRegularExpression("^(Edit|Button|Label|GroupBox)[1-4]$"));
  ASSERT_EQ(controls.size(), 14);
  for (const QWidget* control : controls) {
    EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    EXPECT_FALSE(control->accessibleDescription().isEmpty()) << control->objectName().toStdString();
  }
  EXPECT_EQ(form().millimetreInput->accessibleName(), "millimetres to convert");
  EXPECT_EQ(form().millimetreResult->accessibleName(), "result in millimetres");
  // Nothing of it shows: the captions are those of the definition.
  EXPECT_EQ(form().mmToMilButton->text(), "mm => mil");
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

}  // namespace
}  // namespace dunmere
