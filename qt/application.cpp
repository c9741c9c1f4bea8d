#include "application.h"

#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <cstdio>
#include <exception>

#include "decimal_separator.h"
#include "dunmere.xpm"
#include "title.h"

namespace dunmere {
namespace {

// The main window fits itself to the screen's resolution by its own rule: the
// window font follows the resolution, the controls follow the font, and the
// window keeps its designed position and outer size. Qt's own scaling by the
// resolution would enlarge all of it once more, so it stays off unless the
// user asks for it (QT_ENABLE_HIGHDPI_SCALING=1); an explicit QT_SCALE_FACTOR
// still applies. This must be settled before Qt connects to the display.
int& WithOwnScreenScaling(int& argc) {
  if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  return argc;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(WithOwnScreenScaling(argc), argv) {
  title_ = ApplicationTitle(applicationFilePath());
  setApplicationName(title_);
  setWindowIcon(QIcon(QPixmap(dunmere_xpm)));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // A change of the user's locale applies to the next conversion.
  if (event->type() == QEvent::LocaleChange) LoadQtNumberFormatSettings();
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    ShowFailure(QString::fromUtf8(failure.what()));
  } catch (...) {
    ShowFailure(QStringLiteral("Unknown failure"));
  }
  return true;
}

void TApplication::ShowFailure(const QString& message) {
  // The failing step is over; the program goes on as that step left it.
  // While one error box is open, further failures (a handler that fails on
  // every event, say) are counted and written to standard error, not
  // stacked in boxes without end.
  if (failureBoxOpen_) {
    ++failuresNotShown_;
    std::fprintf(stderr, "%s: %s\n", qPrintable(title_), qPrintable(message));
    return;
  }
  failureBoxOpen_ = true;
  QMessageBox box(QMessageBox::Critical, CaptionShowing(title_), message, QMessageBox::Ok,
                  activeWindow());
  box.setObjectName(QStringLiteral("FailureBox"));
  box.exec();
  failureBoxOpen_ = false;
}

}  // namespace dunmere
