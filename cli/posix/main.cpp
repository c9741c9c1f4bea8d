// dunmere-convert on a POSIX system (and under node).
#include <csignal>

#include "../run.h"

namespace {

// The help's lines as they read.
// clang-format off
constexpr dunmere::cli::SystemTexts kPosix{
    "user's (LC_ALL, LC_NUMERIC, LANG)",
    "  --help                  show this help\n",
    "SIGTERM, SIGINT and SIGHUP end it at once, with the signal's status; the\n"
    "answers to every line read before it waited are written by then, and no line\n"
    "is ever written in part.\n",
    "Writing into a pipe whose reader has gone ends it by SIGPIPE, as it ends\n"
    "other filters, unless SIGPIPE is ignored: then that is a write error too.\n",
    false,
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) is a write error, as a full disk is, not
  // a signal that ends the run with its last line cut.
  std::signal(SIGXFSZ, SIG_IGN);
  return dunmere::cli::Run(argc, argv, kPosix);
}
