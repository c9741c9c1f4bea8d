#include "title.h"

#include "application_title.h"

namespace dunmere {

QString ApplicationTitle(const QString& programFilePath, const QLocale& locale) {
  return QString::fromStdU16String(
      // Qt writes a program file's path with '/' on every system.
      ApplicationTitle(programFilePath.toStdU16String(), u"/", [&locale](std::u16string_view text) {
        return locale.toLower(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())))
            .toStdU16String();
      }));
}

}  // namespace dunmere
