#include "application.h"

#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <exception>

#include "application_title.h"
#include "dunmere.xpm"
#include "system_locale.h"

namespace dunmere {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  title_ = ApplicationTitle(applicationFilePath());
  setApplicationName(title_);
  setWindowIcon(QIcon(QPixmap(dunmere_xpm)));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // A change of the user's locale applies to the next conversion.
  if (event->type() == QEvent::LocaleChange) LoadSystemNumberFormatSettings();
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
  QMessageBox box(QMessageBox::Critical, title_, message, QMessageBox::Ok, activeWindow());
  box.setObjectName(QStringLiteral("FailureBox"));
  box.exec();
}

}  // namespace dunmere
