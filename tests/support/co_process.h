// A program as a co-process: its standard input and output are pipes that
// the caller holds, so it can write a line and wait for the answer. Test and
// benchmark code only.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace dunmere::testing {

class CoProcess {
 public:
  // Starts `command` (its program found on PATH where it has no slash).
  explicit CoProcess(std::vector<std::string> command) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    std::vector<char*> argv;
    for (auto& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  CoProcess(CoProcess&& other) noexcept
      : pid_(std::exchange(other.pid_, 0)),
        toChild_(std::exchange(other.toChild_, -1)),
        fromChild_(std::exchange(other.fromChild_, -1)) {}
  CoProcess& operator=(CoProcess&&) = delete;
  // Its input ends, and the child with it.
  ~CoProcess() {
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
    if (pid_ != 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return pid_ != 0; }

  bool Write(std::string_view text) {
    return write(toChild_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // What the child writes until `lines` lines have come, or no byte has come
  // for `milliseconds`.
  std::string ReadLines(long lines, int milliseconds) {
    std::string got;
    pollfd ready{fromChild_, POLLIN, 0};
    while (std::count(got.begin(), got.end(), '\n') < lines && poll(&ready, 1, milliseconds) > 0) {
      char buffer[256];
      const ssize_t n = read(fromChild_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  // Sends `signal` and waits for the end: the wait status.
  int Stop(int signal) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_ = 0;
  int toChild_ = -1;
  int fromChild_ = -1;
};

}  // namespace dunmere::testing
