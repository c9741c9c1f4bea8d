#include "session_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace dunmere::session_signals {
namespace {

// The handler's end of a socket pair: a signal handler may do no more than
// write a byte; the event loop reads it from the other end.
int writeFd = -1;
int readFd = -1;

volatile std::sig_atomic_t listening = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int) {
  if (listening == 0) _exit(0);
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = write(writeFd, &byte, 1);
  errno = saved;
}

}  // namespace

void Catch() {
  if (writeFd >= 0) return;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return;
  writeFd = fds[0];
  readFd = fds[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

int ReadDescriptor() { return readFd; }

void Listen(bool on) { listening = on ? 1 : 0; }

void Drain() {
  char bytes[16];
  while (read(readFd, bytes, sizeof bytes) > 0) {
  }
}

void Release() {
  listening = 0;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
  if (writeFd >= 0) {
    close(writeFd);
    close(readFd);
    writeFd = readFd = -1;
  }
}

}  // namespace dunmere::session_signals
