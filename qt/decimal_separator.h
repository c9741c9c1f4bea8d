// The decimal separator as the Qt front-end reads it.
#pragma once

#include <string>

namespace dunmere {

// The decimal separator of the locale named by LC_ALL, else LC_NUMERIC,
// else LANG, looked up in Qt's own locale data, so that the window does not
// depend on the locales installed in the C library.
std::string QtDecimalSeparator();

// Loads NumberFormatSettings from QtDecimalSeparator().
void LoadQtNumberFormatSettings();

}  // namespace dunmere
