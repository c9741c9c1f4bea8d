// dunmere-convert on Windows.
#include "../run.h"
#include "windows/utf16.h"

namespace {

// The help's lines as they read.
// clang-format off
constexpr dunmere::cli::SystemTexts kWindows{
    "user's (the decimal symbol of the Region settings)",
    "  --help, /?              show this help\n",
    "Ctrl+C and Ctrl+Break end it at once; the answers to every line read before\n"
    "it waited are written by then.\n",
    "Writing into a pipe whose reader has gone is a write error too.\n",
    true,  // Windows programs show their help for /?
};
// clang-format on

}  // namespace

// The arguments as the command line holds them: a text that is no number
// stays no number (Utf8Arguments).
int wmain(int argc, wchar_t** wideArgv) {
  dunmere::Utf8Arguments arguments(argc, wideArgv);
  return dunmere::cli::Run(arguments.Count(), arguments.Values(), kWindows);
}
