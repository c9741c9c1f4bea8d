/*
 * Cuts the title out of the path as a string, without reading the disk; an empty title stays empty
 * until the caption step turns it into a blank.
 */
#include "application_title.h"

namespace dunmere {

QString ApplicationTitle(const QString& programFilePath, const QLocale& locale) {
  // Without a slash lastIndexOf gives -1, so mid starts at 0.
  QString name = programFilePath.mid(programFilePath.lastIndexOf(QLatin1Char('/')) + 1);
  name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
  if (name.isEmpty()) return name;
  // The first character keeps its case, a surrogate pair included.
  const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
  return name.left(first) + locale.toLower(name.mid(first));
}

QString CaptionShowing(const QString& title) {
  return title.isEmpty() ? QStringLiteral(" ") : title;
}

}  // namespace dunmere
