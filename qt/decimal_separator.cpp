#include "decimal_separator.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include "number_format.h"

namespace dunmere {

std::string QtDecimalSeparator() {
  QByteArray name;
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    name = qgetenv(variable);
    if (!name.isEmpty()) break;
  }
  const QLocale locale = name.isEmpty() ? QLocale::c() : QLocale(QString::fromLatin1(name));
  return locale.decimalPoint().toStdString();
}

void LoadQtNumberFormatSettings() { LoadNumberFormatSettings(QtDecimalSeparator()); }

}  // namespace dunmere
