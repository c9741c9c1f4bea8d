// Runs a program as a child process with given arguments, environment
// additions and standard input; collects its standard output, standard error
// and exit status. Test code only.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace dunmere::testing {

struct ProcessResult {
  std::string out;
  std::string err;
  int exitCode = -1;       // −1 when killed by a signal
  long maxResidentKb = 0;  // the child's peak memory
};

// The locale variables of the test run are left out of the child's
// environment; `environment` entries ("NAME=value") are added. Standard
// output goes to `stdoutFd` where one is given (and `out` stays empty).
inline ProcessResult RunProcess(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::string& input = "",
                                const std::vector<std::string>& environment = {},
                                int stdoutFd = -1) {
  char inputPath[] = "/tmp/dunmere-test-inXXXXXX";
  char outPath[] = "/tmp/dunmere-test-outXXXXXX";
  char errPath[] = "/tmp/dunmere-test-errXXXXXX";
  const int inFd = mkstemp(inputPath), outFd = mkstemp(outPath), errFd = mkstemp(errPath);
  if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
  lseek(inFd, 0, SEEK_SET);

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.starts_with("LC_ALL=") || entry.starts_with("LC_NUMERIC=") ||
        entry.starts_with("LANG="))
      continue;
    env.push_back(entry);
  }
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inFd, 0);
  posix_spawn_file_actions_adddup2(&actions, stdoutFd >= 0 ? stdoutFd : outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  pid_t pid = 0;
  ProcessResult result;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.maxResidentKb = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&actions);
  const auto slurp = [](int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
  };
  result.out = slurp(outFd);
  result.err = slurp(errFd);
  close(inFd);
  unlink(inputPath);
  unlink(outPath);
  unlink(errPath);
  return result;
}

}  // namespace dunmere::testing
