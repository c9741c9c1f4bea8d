#include "session_end.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

#include "form1.h"

namespace dunmere {
namespace {

// The handler's end of a socket pair: a signal handler may do no more than
// write a byte; the event loop reads it from the other end.
int signalWriteFd = -1;
int signalReadFd = -1;

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = write(signalWriteFd, &byte, 1);
  errno = saved;
}

}  // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return;
  signalWriteFd = fds[0];
  signalReadFd = fds[1];
  notifier_ = new QSocketNotifier(signalReadFd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [] {
    char bytes[16];
    while (read(signalReadFd, bytes, sizeof bytes) > 0) {
    }
  });
  connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::EndInOrder);

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

SessionEnd::~SessionEnd() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  if (signalWriteFd >= 0) {
    close(signalWriteFd);
    close(signalReadFd);
    signalWriteFd = signalReadFd = -1;
  }
}

void SessionEnd::EndInOrder() {
  // Dialogs first (the about box, an error box): their nested event loops
  // return as if closed by the user; then the main window, which ends the run.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible()) {
      dialog->reject();
    }
  }
  if (Form1 != nullptr) {
    Form1->close();
  } else {
    QApplication::quit();
  }
}

}  // namespace dunmere
