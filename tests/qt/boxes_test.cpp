// The about box and the error box, and the end of the session over them.
#include "window_fixture.h"

namespace dunmere {
namespace {

// Each row pairs a way of closing with a name for the failure trace. The callback gets the box
// while it is still open, after the checks on it.
struct AboutClose {
  const char* name;
  std::function<void(QMessageBox&)> close;
};

TEST_F(MainWindowTest, AboutBoxEveryWayOfClosingReturnsFocusToAbout) {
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
        [&] { QTest::mouseClick(form().aboutButton, Qt::LeftButton); },
        [&](QMessageBox& box) {
          EXPECT_EQ(box.windowTitle(), "Information");
          EXPECT_EQ(box.text(), "Small tool for PCB calculation by Holbrath, v 0.1.");
          EXPECT_EQ(box.icon(), QMessageBox::Information);
          EXPECT_TRUE(box.findChild<QDialogButtonBox*>()->centerButtons());  // OK centred below
          ASSERT_EQ(box.buttons().size(), 1);
          // The Space row depends on this, since it sends its key to whatever widget holds the
          // box's focus.
          EXPECT_EQ(box.focusWidget(), box.button(QMessageBox::Ok));
          EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Ok));
          EXPECT_TRUE(box.isModal());
          const QRect screen = form().screen()->geometry();
          // The sum of both offsets may reach 2 pixels, so 1 across and 1 down passes but 2 across
          // and 1 down fails. That leaves room for rounding when sizes are odd.
          EXPECT_LE((box.frameGeometry().center() - screen.center()).manhattanLength(), 2);
          way.close(box);
        });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The window system hands activation back some time after the box closes, and the focus check
    // below means nothing before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    EXPECT_EQ(Focus(), form().aboutButton);
    // Nothing in the loop edits an input or asks for a conversion, so the key or click that closed
    // the box must leave the result alone.
    EXPECT_EQ(form().milResult->text(), "39.37");
  }
}

TEST_F(MainWindowTest, MainWindowTakesNoInputWhileTheAboutBoxIsOpen) {
  WithModal([&] { QTest::mouseClick(form().aboutButton, Qt::LeftButton); },
            [&](QMessageBox& box) {
              // Input as the window system delivers it, which modality filters.
              form().millimetreInput->setText("25.4");
              QWindow* window = form().windowHandle();
              // A click aimed at the window takes window coordinates, so the button's centre is
              // mapped from the button to the form.
              const QPoint button1 =
                  form().mmToMilButton->mapTo(&form(), form().mmToMilButton->rect().center());
              QTest::mouseClick(window, Qt::LeftButton, {}, button1);
              QTest::keyClick(window, Qt::Key_Return);
              // The input now holds 25.4, so a click that got through would show 1000 here.
              EXPECT_EQ(form().milResult->text(), "39.37");
              EXPECT_TRUE(box.isVisible());
              box.close();
            });
}

// An object whose events fail, as an escaping failure would.
class Failing : public QObject {
 public:
  // Only a User event throws, so a test picks the moment of failure and other events take
  // QObject's normal path.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("something broke");
    return QObject::event(event);
  }
};

TEST_F(MainWindowTest, FailureThatEscapesAHandlerIsShownAndTheProgramGoesOn) {
  Failing failing;
  WithModal(
      [&] {
        // An event on the stack suits sendEvent, which delivers before returning and takes no
        // ownership; postEvent would delete it.
        QEvent event(QEvent::User);
        QApplication::sendEvent(&failing, &event);
      },
      [&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), static_cast<Application*>(qApp)->Title());
        EXPECT_EQ(box.text(), "something broke");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        QTest::keyClick(&box, Qt::Key_Return);
      });
  QTest::mouseClick(form().mmToMilButton, Qt::LeftButton);
  // This is 1 / 0.0254 to 15 significant digits. It differs from the 39.37 shown before any
  // conversion, so it proves that the click was handled.
  EXPECT_EQ(form().milResult->text(), "39.3700787401575");
}

TEST_F(MainWindowTest, AFailureWhileTheErrorBoxIsOpenIsCountedNotStacked) {
  Failing failing;
  auto* application = static_cast<Application*>(qApp);
  // The application object outlives a single test, so the count is compared with its value here
  // and not with zero.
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

TEST_F(MainWindowTest, SessionEndSignalsCloseTheAboutBoxAndTheWindow) {
  // Stands before the first raise and through all three, because the default action of each of
  // these signals ends the process.
  SessionEnd sessionEnd(form());
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    // The previous signal left the window hidden, and the about button must be visible to be
    // clicked again.
    form().show();
    // The second lambda only raises the signal and never closes the box itself.
    WithModal([&] { QTest::mouseClick(form().aboutButton, Qt::LeftButton); },
              [&](QMessageBox&) { std::raise(signal); });
    EXPECT_FALSE(form().isVisible()) << signal;
  }
}

// Run by ctest on an offscreen desktop of several screens, from 400 × 300 to
// 1920 × 1200; skipped on a desktop of one screen.
TEST(AboutBoxOnScreens, SizedToItsTextWrappedOnlyWhenWiderThanHalfTheScreen) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) GTEST_SKIP() << "runs on the desktop of several screens";
  for (QScreen* screen : screens) {
    SCOPED_TRACE(screen->name().toStdString());
    QWidget owner;
    // 100 × 80 placed 10 pixels inside the corner fits even the 400 × 300 screen, so the owner
    // lies on one screen only.
    owner.setGeometry(QRect(screen->geometry().topLeft() + QPoint(10, 10), QSize(100, 80)));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    ASSERT_EQ(owner.screen(), screen);
    WithModal(
        [&] { AboutBox(&owner).Show(); },
        [&](QMessageBox& box) {
          // QMessageBox gives its text label this object name.
          const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
          const auto* buttons = box.findChild<QDialogButtonBox*>();
          ASSERT_TRUE(label != nullptr && buttons != nullptr);
          const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
          // On a screen 400 wide the text wraps from 201 pixels, on one 1920 wide from 961;
          // exactly half stays on one line.
          EXPECT_EQ(label->wordWrap(), textWidth > screen->geometry().width() / 2);
          // Where the label draws its text, wrapped or not, in the box's coordinates.
          const QRect drawn = label->fontMetrics().boundingRect(
              label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, label->text());
          // Only the corner needs mapping from label to box, as the size is the same in both.
          const QRect text(label->mapTo(&box, drawn.topLeft()), drawn.size());
          EXPECT_TRUE(box.rect().contains(text))
              << "text " << text.x() << "," << text.y() << " " << text.width() << "x"
              << text.height() << " in a box of " << box.width() << "x" << box.height();
          EXPECT_LE(text.bottom(), buttons->geometry().top()) << "the text runs into the button";
          EXPECT_LE(box.frameGeometry().width(), screen->geometry().width());
          EXPECT_LE((box.frameGeometry().center() - screen->geometry().center()).manhattanLength(),
                    2);
          // Closes the box while its owner, local to this pass, still exists.
          box.accept();
        });
  }
}

}  // namespace
}  // namespace dunmere
