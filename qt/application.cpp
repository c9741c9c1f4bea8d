#include "application.h"

#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <exception>

#include "decimal_separator.h"
#include "dunmere-16.xpm"
#include "dunmere.xpm"
#include "handlers.h"
#include "message_box.h"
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

Application::Application(int& argc, char** argv) : QApplication(WithOwnScreenScaling(argc), argv) {
  title_ = ApplicationTitle(applicationFilePath());
  setApplicationName(title_);
  // The pixel art at both of its sizes: a title bar takes the small one.
  QIcon icon;
  icon.addPixmap(QPixmap(dunmere_16_xpm));
  icon.addPixmap(QPixmap(dunmere_xpm));
  setWindowIcon(icon);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  // A change of the user's locale applies to the next conversion.
  if (event->type() == QEvent::LocaleChange) LoadQtNumberFormatSettings();
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowFailure(QString::fromStdString(FailureMessage(std::current_exception())));
  }
  return true;
}

void Application::ShowFailure(const QString& message) {
  // The failing step is over; the program goes on as that step left it.
  if (!failureBoxes_.Opening()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title_), qPrintable(message));
    return;
  }
  const QByteArray title = title_.toUtf8();
  const std::string_view caption = FailureCaption({title.constData(), std::size_t(title.size())});
  ShowErrorBox(activeWindow(), QString::fromUtf8(caption.data(), qsizetype(caption.size())),
               message);
  failureBoxes_.Closed();
}

void ShowFailureBox(const QString& message) {
  if (auto* application = qobject_cast<Application*>(QCoreApplication::instance())) {
    application->ShowFailure(message);
  }
}

}  // namespace dunmere
