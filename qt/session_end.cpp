#include "session_end.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QCoreApplication>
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

// Until the event loop can hear of a signal, there is nothing to close in
// order: a signal ends the program at once, with 0 all the same.
volatile std::sig_atomic_t loopListens = 0;

void OnSignal(int) {
  if (loopListens == 0) _exit(0);
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = write(signalWriteFd, &byte, 1);
  errno = saved;
}

}  // namespace

void SessionEnd::CatchSignals() {
  if (signalWriteFd >= 0) return;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return;
  signalWriteFd = fds[0];
  signalReadFd = fds[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
  CatchSignals();
  QCoreApplication::instance()->installNativeEventFilter(this);
  if (signalReadFd < 0) return;
  // A signal that came before is waiting in the socket: the notifier reports it at once.
  notifier_ = new QSocketNotifier(signalReadFd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [] {
    char bytes[16];
    while (read(signalReadFd, bytes, sizeof bytes) > 0) {
    }
  });
  connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::EndInOrder);
  loopListens = 1;
}

bool SessionEnd::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  // Another client (a task manager, xdotool windowclose, xkill's gentler
  // kin) destroyed the main window: there is nothing left to show.
  if (eventType != "xcb_generic_event_t" || Form1 == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  if (destroyed->window != Form1->internalWinId()) return false;
  QCoreApplication::exit(0);
  return true;
}

SessionEnd::~SessionEnd() {
  loopListens = 0;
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
