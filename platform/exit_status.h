// The exit statuses that both programs share, as their manuals document them.
#pragma once

namespace dunmere {

inline constexpr int kExitSuccess = 0;
// Standard input could not be read or standard output written (a full
// disk, a closed pipe): the window's --help and --version, the converter's
// every line.
inline constexpr int kExitInputOutput = 3;

}  // namespace dunmere
