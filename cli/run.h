// The command-line converter, run with what its system says in its help
// (posix/main.cpp, windows/main.cpp start it).
#pragma once

#include <string_view>

namespace dunmere::cli {

struct SystemTexts {
  std::string_view usersSeparator;  // where the user's separator comes from
  std::string_view helpOption;      // the help's line for the help option
  std::string_view ending;          // how a run is ended from outside
  std::string_view closedPipe;      // a pipe whose reader has gone
  bool slashAsksForHelp;            // "/?" asks for the help too
};

// Runs the converter on the arguments (UTF-8); its exit status.
int Run(int argc, char** argv, const SystemTexts& system);

}  // namespace dunmere::cli
