// Dunmere: converts lengths between millimetres and mils.
#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "application.h"
#include "decimal_separator.h"
#include "exit_status.h"
#include "main_window.h"
#include "posix/display_start.h"
#include "session_end.h"

namespace {

namespace display_start = dunmere::display_start;

// While the application object connects to the display, standard error is
// held back, with Qt's own messages and the display libraries' lines in it:
// if it cannot connect, Qt would abort with advice that does not fit
// (reinstalling) after the libraries' own lines; the user gets one line that
// says what is missing.
bool connecting = false;
QtMessageHandler qtHandler = nullptr;

// A display server that accepts the connection but never answers.
constexpr unsigned kConnectSeconds = 10;

void StartConnectionWatchdog() {
  const display_start::NamedServer server = display_start::NamedDisplayServer();
  char message[512];
  std::snprintf(message, sizeof message,
                "dunmere: cannot open a window: the display server at %s=%s accepted the "
                "connection but did not answer within %u seconds\n",
                server.variable, server.value, kConnectSeconds);
  display_start::StartWatchdog(kConnectSeconds, message, dunmere::kExitNoWindow);
}

// Qt's notices about the environment that say nothing a user can act on:
// the runtime directory that a session without XDG_RUNTIME_DIR lacks.
bool Benign(const QString& message) {
  return message.startsWith(QLatin1StringView("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void DuringConnection(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (Benign(message)) return;
  // The X server went away (the session ended, or it was stopped): Qt would
  // call exit(1) from inside its event processing, with the windows still
  // alive. End at once instead, with 0, as at the end of a session.
  if (!connecting && message.startsWith(QLatin1StringView("The X11 connection broke"))) {
    std::fprintf(stderr, "dunmere: the display server closed the connection; ending\n");
    std::fflush(stderr);
    _exit(dunmere::kExitSuccess);
  }
  // While connecting, standard error is held back: Qt's message goes there
  // with the display libraries' own lines.
  if (!connecting || type != QtFatalMsg) {
    qtHandler(type, context, message);
    return;
  }
  display_start::RestoreStandardError();
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty()) {
    std::fprintf(stderr,
                 "dunmere: cannot open a window: the window system \"%s\" named by "
                 "QT_QPA_PLATFORM is not available (unset it, or name one such as xcb)\n",
                 platform.constData());
  } else {
    // Without DISPLAY, Qt connects to the Wayland compositor that WAYLAND_DISPLAY names.
    const display_start::NamedServer server = display_start::NamedDisplayServer();
    const QByteArray value(server.value);
    const QByteArray problem = server.x11 ? "no display server answers at DISPLAY=" + value
                               : !value.isEmpty()
                                   ? "no Wayland compositor answers at WAYLAND_DISPLAY=" + value +
                                         ", and DISPLAY is not set"
                                   : QByteArray("no display is set");
    std::fprintf(stderr,
                 "dunmere: cannot open a window: %s (start it from a desktop session, or set "
                 "DISPLAY or WAYLAND_DISPLAY to a running display server)\n",
                 problem.constData());
  }
  std::fflush(stderr);
  _exit(dunmere::kExitNoWindow);  // no abort, no core dump
}

// The toolkit opens descriptors of its own while it connects and runs: the
// display connection, its event loop's wake-ups, the plugins and fonts it
// loads, about twenty at a time. With fewer it fails in ways that name
// another cause (no display server), or crashes.
constexpr unsigned kDescriptorsNeeded = 64;

constexpr const char* kHelp =
    "usage: dunmere [--help | --version]\n"
    "Opens the Dunmere window: converts lengths between millimetres and mils\n"
    "(100 mil = 2.54 mm) with the digits of 80-bit extended arithmetic.\n"
    "\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
    "\n"
    "Any other argument is ignored. Exit status: 0; 2 when no window can be\n"
    "opened (no display); 3 when --help or --version cannot be written.\n"
    "dunmere-convert converts on the command line.\n";

// --help and --version, where a Linux program has them: answered on
// standard output without opening a window. Returns -1 to open it.
int Answered(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const char* text = word == "--help"      ? kHelp
                       : word == "--version" ? "dunmere " DUNMERE_VERSION "\n"
                                             : nullptr;
    if (text == nullptr) continue;
    const bool written =
        std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 && std::fclose(stdout) == 0;
    if (written) return dunmere::kExitSuccess;
    std::fprintf(stderr, "dunmere: write error: %s\n", std::strerror(errno));
    return dunmere::kExitInputOutput;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = Answered(argc, argv); status >= 0) return status;
  // The end of a session can come at any time, also while the display is
  // still being connected.
  dunmere::SessionEnd::CatchSignals();
  if (!display_start::EnoughDescriptors("dunmere", kDescriptorsNeeded))
    return dunmere::kExitNoWindow;
  dunmere::LoadQtNumberFormatSettings();
  // Qt takes its own options from the command line (-style, -reverse, …);
  // this program takes none, so Qt sees the program's name alone.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  (void)argc;

  qtHandler = qInstallMessageHandler(DuringConnection);
  connecting = true;
  display_start::HoldStandardError();
  StartConnectionWatchdog();
  dunmere::Application application(qtArgc, qtArgv);
  display_start::StopWatchdog();
  connecting = false;
  display_start::ReleaseStandardError();

  dunmere::MainWindow form;
  dunmere::SessionEnd sessionEnd(form);
  form.show();
  return application.exec();
}
