/*
 * Raises the soft descriptor limit when too few are left, and swaps standard error for a temporary
 * file while the display server is being reached. The hold and the watchdog share state: when the
 * alarm fires, its handler puts the saved descriptor back before it writes its message and ends
 * the process. A hold comes first, then a release or a restore; a release restores the descriptor
 * before it copies the held text out.
 */
#include "display_start.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dunmere::display_start {
namespace {

int savedStderr = -1;             // standard error while it is held back
std::FILE* heldStderr = nullptr;  // what was written to it meanwhile

char watchdogMessage[512];
volatile std::sig_atomic_t watchdogStatus = 0;

void OnWatchdog(int) {
  RestoreStandardError();
  [[maybe_unused]] const auto written =
      write(STDERR_FILENO, watchdogMessage, std::strlen(watchdogMessage));
  _exit(watchdogStatus);
}

// How many descriptors the process has open: read from the system's list
// where it has one, else tried one by one below `limit`.
rlim_t OpenDescriptors(rlim_t limit) {
  rlim_t open = 0;
  if (DIR* list = opendir("/proc/self/fd"); list != nullptr) {
    while (const dirent* entry = readdir(list)) {
      if (entry->d_name[0] != '.') ++open;
    }
    closedir(list);
    // With 0, 1 and 2 open, the scan counts 4 and returns 3.
    return open - 1;  // the list's own
  }
  const int highest = static_cast<int>(std::min<rlim_t>(limit, 1 << 16));
  for (int fd = 0; fd < highest; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) ++open;
  }
  return open;
}

}  // namespace

NamedServer NamedDisplayServer() {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') return {true, "DISPLAY", display};
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return {false, "WAYLAND_DISPLAY", wayland != nullptr ? wayland : ""};
}

bool EnoughDescriptors(const char* program, unsigned needed) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  const rlim_t open = OpenDescriptors(limit.rlim_cur);
  // With 1000 open, 100 needed and a soft limit of 1024, this is 1100; a hard limit of 4096 lets
  // the soft one rise to just that.
  const rlim_t wanted = open + needed;
  if (limit.rlim_cur >= wanted) return true;
  if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted) {
    limit.rlim_cur = wanted;
    if (setrlimit(RLIMIT_NOFILE, &limit) == 0) return true;
  }
  std::fprintf(stderr,
               "%s: cannot open a window: at most %llu files may be open (ulimit -n), %llu are "
               "open already, and the window needs %u more\n",
               program, static_cast<unsigned long long>(limit.rlim_max),
               static_cast<unsigned long long>(open), needed);
  return false;
}

void HoldStandardError() {
  std::fflush(stderr);
  heldStderr = std::tmpfile();
  savedStderr = dup(STDERR_FILENO);
  if (heldStderr == nullptr || savedStderr < 0) return;
  // Redirects the descriptor, not the stream, so that libraries writing straight to it are held
  // back too.
  dup2(fileno(heldStderr), STDERR_FILENO);
}

void RestoreStandardError() {
  if (savedStderr < 0) return;
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  savedStderr = -1;
}

void ReleaseStandardError() {
  RestoreStandardError();
  if (heldStderr == nullptr) return;
  // The duplicated descriptor shares its file offset with this stream, which therefore stands at
  // the end of the held text.
  std::rewind(heldStderr);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, heldStderr)) > 0;) {
    std::fwrite(buffer, 1, n, stderr);
  }
  std::fclose(heldStderr);
  heldStderr = nullptr;
}

void StartWatchdog(unsigned seconds, const char* message, int status) {
  // Message and status are in place before the alarm can fire; zero seconds sets no alarm.
  std::snprintf(watchdogMessage, sizeof watchdogMessage, "%s", message);
  watchdogStatus = status;
  std::signal(SIGALRM, OnWatchdog);
  alarm(seconds);
}

void StopWatchdog() {
  // The alarm is cancelled first, because SIGALRM's default action would end the process.
  alarm(0);
  std::signal(SIGALRM, SIG_DFL);
}

}  // namespace dunmere::display_start
