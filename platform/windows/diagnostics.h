// Where a Windows program without a console says what went wrong: its
// standard error, where a console or a pipe listens, and the debugger's
// output.
#pragma once

#include <string_view>

namespace dunmere {

// Writes `line` (with its line end) to standard error and to the debugger.
void SayOnStandardErrorAndDebugger(std::string_view line);

}  // namespace dunmere
