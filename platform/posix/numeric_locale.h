// The user's numeric locale on a POSIX system, by name, for a toolkit that
// has locale data of its own.
#pragma once

#include <string>

namespace dunmere {

// The name of the locale that numbers are written by: LC_ALL, else
// LC_NUMERIC, else LANG, the first that is set and not empty; empty where
// none is (the C locale).
std::string NumericLocaleName();

}  // namespace dunmere
