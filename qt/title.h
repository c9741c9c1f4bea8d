// The application title for the Qt front-end: the shared rule, with the
// user's locale's lower case.
#pragma once

#include <QLocale>
#include <QString>

namespace dunmere {

QString ApplicationTitle(const QString& programFilePath, const QLocale& locale = QLocale::system());

// The window caption that shows a title as it is. Qt puts the program file's
// name in the place of an empty caption, so the empty title (of a program
// file named .hidden) is shown by a blank instead.
QString CaptionShowing(const QString& title);

}  // namespace dunmere
