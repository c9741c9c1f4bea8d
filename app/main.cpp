// Dunmere: converts lengths between millimetres and mils.
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "application.h"
#include "form1.h"
#include "session_end.h"
#include "system_locale.h"

namespace {

// Exit status when no window can be opened, as the manual documents it.
constexpr int kExitNoDisplay = 2;

// While the application object connects to the display, Qt's own messages
// are held back: if it cannot connect, Qt would abort with advice that does
// not fit (reinstalling); the user gets one line that says what is missing.
bool connecting = false;
QStringList heldBack;
QtMessageHandler qtHandler = nullptr;

void DuringConnection(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!connecting) {
    // The X server went away (the session ended, or it was stopped): Qt would
    // call exit(1) from inside its event processing, with the windows still
    // alive. End at once instead, with 0, as at the end of a session.
    if (message.startsWith(QLatin1StringView("The X11 connection broke"))) {
      std::fprintf(stderr, "dunmere: the display server closed the connection; ending\n");
      std::fflush(stderr);
      _exit(0);
    }
    qtHandler(type, context, message);
    return;
  }
  if (type != QtFatalMsg) {
    heldBack.append(message);
    return;
  }
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty()) {
    std::fprintf(stderr,
                 "dunmere: cannot open a window: the window system \"%s\" named by "
                 "QT_QPA_PLATFORM is not available (unset it, or name one such as xcb)\n",
                 platform.constData());
  } else {
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "dunmere: cannot open a window: %s (start it from a desktop session, or set "
                 "DISPLAY or WAYLAND_DISPLAY to a running display server)\n",
                 display.isEmpty() ? "no display is set"
                                   : qPrintable("no display server answers at DISPLAY=" +
                                                QString::fromLocal8Bit(display)));
  }
  std::fflush(stderr);
  _exit(kExitNoDisplay);  // no abort, no core dump
}

}  // namespace

int main(int argc, char** argv) {
  dunmere::LoadSystemNumberFormatSettings();
  // Qt takes its own options from the command line (-style, -reverse, …);
  // this program takes none, so Qt sees the program's name alone.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  (void)argc;

  qtHandler = qInstallMessageHandler(DuringConnection);
  connecting = true;
  dunmere::TApplication application(qtArgc, qtArgv);
  connecting = false;
  for (const QString& message : std::as_const(heldBack)) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
  heldBack.clear();

  dunmere::SessionEnd sessionEnd;
  dunmere::TForm1 form;
  dunmere::Form1 = &form;
  form.show();
  return application.exec();
}
