// The user's regional number format, read as Qt programs on Linux read it.
#pragma once

#include <string>

namespace dunmere {

// The decimal separator of the locale named by LC_ALL, else LC_NUMERIC,
// else LANG (the C locale when none is set), from Qt's own locale data, so
// that it does not depend on the locales installed in the C library. Read
// afresh on every call. UTF-8.
std::string SystemDecimalSeparator();

// Loads NumberFormatSettings from SystemDecimalSeparator().
void LoadSystemNumberFormatSettings();

}  // namespace dunmere
