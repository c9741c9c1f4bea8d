// The user's regional number format, as the system reports it: the one
// piece of the platform that the desktop program and the command-line
// converter share.
#pragma once

#include <string>

namespace dunmere {

// The decimal separator of the user's locale, read afresh on every call, as
// the platform spells it (UTF-8 where it is more than one byte): the C
// library's numeric locale on POSIX systems, the user's regional setting on
// Windows.
std::string SystemDecimalSeparator();

// Loads NumberFormatSettings from SystemDecimalSeparator().
void LoadSystemNumberFormatSettings();

}  // namespace dunmere
