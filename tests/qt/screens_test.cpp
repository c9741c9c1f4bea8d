// The window under Wayland, and at the resolutions that desktops set.
#include "window_fixture.h"

namespace dunmere {
namespace {

// Run by ctest under a Wayland compositor (Weston, headless); skipped elsewhere.
// The compositor takes no input from outside, so the test's input goes in
// through Qt's own test events.
TEST(Wayland, TheWindowRunsNativelyConvertsShowsTheAboutBoxAndEndsWithZero) {
  if (QGuiApplication::platformName() != "wayland") GTEST_SKIP() << "runs under Wayland";
  LoadNumberFormatSettings(".");
  MainWindow form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowHandle()->title(), "Dunmere");
  form.millimetreInput->setText("25.4");
  QTest::mouseClick(form.mmToMilButton, Qt::LeftButton);
  EXPECT_EQ(form.milResult->text(), "1000");
  form.milInput->setText("1000");
  QTest::mouseClick(form.milToMmButton, Qt::LeftButton);
  EXPECT_EQ(form.millimetreResult->text(), "25.4");

  WithModal([&] { QTest::mouseClick(form.aboutButton, Qt::LeftButton); },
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

  EXPECT_EQ(ExecEndedBy([&] { QTest::mouseClick(form.closeButton, Qt::LeftButton); }), 0);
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
  MainWindow form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Qt does not scale the window a second time, on top of the window's rule.
  EXPECT_EQ(form.devicePixelRatio(), 1.0);
  EXPECT_EQ(qRound(form.screen()->logicalDotsPerInchY()), dpi);
  EXPECT_EQ(form.frameGeometry(), QRect(490, 332, 425, 268));

  const WindowLayout layout = LayOut(QtScreenMeasure(form.screen()));
  ASSERT_EQ(layout.textHeight, textHeights.at(dpi))
      << "the window font's text is not as high as the resolution should make it";
  EXPECT_EQ(form.font().pixelSize(), -layout.fonts[0].height);
  for (const ControlDefinition& control : kControls) {
    SCOPED_TRACE(control.name);
    const QWidget* widget = form.Widget(control.id);
    const Rect& place = layout.Place(control.id);
    EXPECT_EQ(widget->geometry(), QRect(place.left, place.top, place.width, place.height));
    EXPECT_EQ(widget->font().pixelSize(), -layout.FontOf(control.id).height);
    EXPECT_EQ(widget->font().bold(), layout.FontOf(control.id).bold);
  }
  // A field is as high as a line edit makes itself for its font.
  EXPECT_EQ(form.millimetreInput->height(), form.millimetreInput->sizeHint().height());
}

}  // namespace
}  // namespace dunmere
