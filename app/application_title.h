// The application title, derived from the program file's name.
#pragma once

#include <QLocale>
#include <QString>

namespace dunmere {

// The file name without its directory, cut at its first full stop, every
// character after the first in lower case (by `locale`): LENGTHS.EXE gives
// Lengths, Mm2Mil.Tool.exe gives Mm2mil.
QString ApplicationTitle(const QString& programFilePath, const QLocale& locale = QLocale::system());

// The window caption that shows a title as it is. Qt puts the program file's
// name in the place of an empty caption, so the empty title (of a program
// file named .hidden) is shown by a blank instead.
QString CaptionShowing(const QString& title);

}  // namespace dunmere
