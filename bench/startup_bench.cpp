// Start-up time (from exec to the window mapped on the X server) and peak
// memory of two programs, measured side by side, alternating, over several
// runs; prints the medians and their ratios. Run it on an X display, such as
// the one of tools/with-xvfb.sh:
//   tools/with-xvfb.sh build/bin/startup_bench build/bin/dunmere build/bin/minimal_window 15
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "median.h"

namespace {

struct Sample {
  double startupMs;
  long peakKiB;
};

// Starts the program, waits until it maps a top-level window, lets it paint,
// then ends it and reads its peak resident memory.
Sample Measure(Display* display, const char* program) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  double startupMs = -1;
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify && !event.xmap.override_redirect) {
      startupMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  }
  usleep(300'000);  // the first paint belongs to the start-up's memory
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {startupMs, usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM PEER [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  std::vector<double> startup[2];
  std::vector<long> peak[2];
  const char* programs[2] = {argv[1], argv[2]};
  Measure(display, programs[0]);  // warm the caches for both
  Measure(display, programs[1]);
  for (int run = 0; run < runs; ++run) {
    for (int which = 0; which < 2; ++which) {
      const Sample sample = Measure(display, programs[which]);
      startup[which].push_back(sample.startupMs);
      peak[which].push_back(sample.peakKiB);
    }
  }
  XCloseDisplay(display);

  for (int which = 0; which < 2; ++which) {
    std::printf("%-40s start-up %7.1f ms   peak memory %7ld KiB   (medians of %d runs)\n",
                programs[which], Median(startup[which]), Median(peak[which]), runs);
  }
  std::printf("start-up: program / peer = %.2f x\n", Median(startup[0]) / Median(startup[1]));
  std::printf("peak memory: program / peer = %.2f x\n",
              static_cast<double>(Median(peak[0])) / static_cast<double>(Median(peak[1])));
  return 0;
}
