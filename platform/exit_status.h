// The exit statuses of the programs, as their manuals document them.
#pragma once

namespace dunmere {

inline constexpr int kExitSuccess = 0;
// The window cannot be opened: no display, or too little of what it needs.
inline constexpr int kExitNoWindow = 2;
// Standard input could not be read or standard output written (a full
// disk, a closed pipe): the window's --help and --version, the converter's
// every line.
inline constexpr int kExitInputOutput = 3;

}  // namespace dunmere
