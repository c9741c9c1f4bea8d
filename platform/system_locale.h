// The user's regional number format, as the system reports it: the one
// piece of the platform that the desktop program and the command-line
// converter share.
#pragma once

#include <string>

namespace dunmere {

// The decimal separator of the user's locale, read afresh on every call, as
// the platform spells it (UTF-8 where it is more than one byte). With Qt:
// the locale named by LC_ALL, else LC_NUMERIC, else LANG, looked up in Qt's
// own locale data, so that it does not depend on the locales installed in the
// C library. Without Qt: the C library's numeric locale on POSIX systems, the
// user's regional setting on Windows.
std::string SystemDecimalSeparator();

// Loads NumberFormatSettings from SystemDecimalSeparator().
void LoadSystemNumberFormatSettings();

}  // namespace dunmere
