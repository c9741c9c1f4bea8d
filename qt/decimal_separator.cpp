/*
 * Turns the numeric locale's name into Qt's decimal separator for the number format settings.
 */
#include "decimal_separator.h"

#include <QLocale>
#include <QString>

#include "number_format.h"
#include "posix/numeric_locale.h"

namespace dunmere {

std::string QtDecimalSeparator() {
  const std::string name = NumericLocaleName();
  // Without a name the C locale applies, whose separator is a point.
  const QLocale locale = name.empty() ? QLocale::c() : QLocale(QString::fromStdString(name));
  return locale.decimalPoint().toStdString();
}

void LoadQtNumberFormatSettings() { LoadNumberFormatSettings(QtDecimalSeparator()); }

}  // namespace dunmere
