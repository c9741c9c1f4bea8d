// The application title for the Qt front-end: the shared rule, with the
// user's locale's lower case.
#pragma once

#include <QLocale>
#include <QString>

namespace dunmere {

QString ApplicationTitle(const QString& programFilePath, const QLocale& locale = QLocale::system());

}  // namespace dunmere
