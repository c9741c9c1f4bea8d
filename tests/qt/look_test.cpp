// How the window looks: colours by role on light and dark desktops, the
// face, and every caption fitting its control.
#include "window_fixture.h"

namespace dunmere {
namespace {

TEST_F(MainWindowTest, LabelsShowTheirGroupBoxsColour) {
  QApplication::processEvents();
  const QImage window = form().grab().toImage();
  for (const QLabel* label : {form().millimetreInputUnit, form().milResultUnit,
                              form().millimetreResultUnit, form().milInputUnit}) {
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
    MainWindow form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const QLineEdit* field :
         {form.millimetreInput, form.milResult, form.milInput, form.millimetreResult}) {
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
    EXPECT_EQ(form.milResult->palette().color(QPalette::Base), QColor(166, 202, 240));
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
    MainWindow form;
    for (const QWidget* caption : std::initializer_list<const QWidget*>{
             form.millimetreInputUnit, form.milResultUnit, form.millimetreResultUnit,
             form.milInputUnit, form.mmToMilGroup, form.milToMmGroup}) {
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
  MainWindow form;
  EXPECT_EQ(QFontInfo(form.font()).family().toStdString(), installed.toStdString());
  EXPECT_EQ(QFontInfo(form.mmToMilButton->font()).family().toStdString(), installed.toStdString());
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
TEST_F(MainWindowTest, TheWindowIsColouredAnewWhenTheDesktopsColoursChange) {
  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::WindowText, QColor(0x30, 0x30, 0x30));  // illegible on it
  for (const QPalette& desktop : {dark, light}) {
    QApplication::setPalette(desktop);
    QApplication::processEvents();
    const QRgb background = desktop.color(QPalette::Window).rgb() & 0xFFFFFF;
    const RoleColours expected = ColoursOf(
        ColourRole::Form, {background, desktop.color(QPalette::WindowText).rgb() & 0xFFFFFF});
    for (QWidget* caption : {static_cast<QWidget*>(form().millimetreInputUnit),
                             static_cast<QWidget*>(form().milToMmGroup)}) {
      const QPalette shown = caption->palette();
      EXPECT_EQ(shown.color(QPalette::Window).rgb() & 0xFFFFFF, background);
      EXPECT_EQ(shown.color(QPalette::WindowText).rgb() & 0xFFFFFF, expected.text)
          << caption->objectName().toStdString();
      EXPECT_GE(ContrastRatio(expected.text, background), kLegibleContrast);
    }
    EXPECT_EQ(form().millimetreResult->palette().color(QPalette::Base), QColor(166, 202, 240));
  }
}

TEST_F(MainWindowTest, EveryCaptionAndTextFitsItsControl) {
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    ASSERT_EQ(form().devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
  }
  for (QPushButton* button :
       {form().mmToMilButton, form().aboutButton, form().milToMmButton, form().closeButton}) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    ExpectTextFits(button->font(), button->text(), contents);
  }
  for (QLineEdit* field :
       {form().millimetreInput, form().milResult, form().milInput, form().millimetreResult}) {
    // As the field sets up its own frame (its set-up function is not public).
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    ExpectTextFits(field->font(), field->text(), contents);
  }
  for (QGroupBox* box : {form().mmToMilGroup, form().milToMmGroup}) {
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

}  // namespace
}  // namespace dunmere
