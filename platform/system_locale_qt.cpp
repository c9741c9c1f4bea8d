/*
 * Looks up the decimal separator in Qt's locale data, under the name the environment gives.
 */
#include <QByteArray>
#include <QLocale>
#include <QString>

#include "system_locale.h"

namespace dunmere {

std::string SystemDecimalSeparator() {
  QByteArray name;
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    name = qgetenv(variable);
    // A variable set but empty counts as unset, so the next one is tried.
    if (!name.isEmpty()) break;
  }
  const QLocale locale = name.isEmpty() ? QLocale::c() : QLocale(QString::fromLatin1(name));
  return locale.decimalPoint().toStdString();
}

}  // namespace dunmere
