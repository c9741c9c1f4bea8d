// dunmere-convert as a co-process: one line written to its standard input,
// its answer read back from its standard output, through two pipes. The peer
// is cat, which answers each line by echoing it: the fastest round trip
// through a pipe pair that a program can give. Before timing, each is checked
// to answer a line at once (cat with the line, ours with the conversion).
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

class CoProcess {
 public:
  explicit CoProcess(std::vector<std::string> command) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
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
    to_ = in[1];
    from_ = out[0];
  }
  ~CoProcess() {
    close(to_);
    close(from_);
    if (pid_ != 0) waitpid(pid_, nullptr, 0);
  }

  // Writes `line` and waits at most a second for one line back; empty if none came.
  std::string RoundTrip(std::string_view line) {
    if (write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    std::string answer;
    pollfd ready{from_, POLLIN, 0};
    while ((answer.empty() || answer.back() != '\n') && poll(&ready, 1, 1000) > 0) {
      char buffer[64];
      const ssize_t n = read(from_, buffer, sizeof buffer);
      if (n <= 0) return {};
      answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer;
  }

 private:
  pid_t pid_ = 0;
  int to_ = -1;
  int from_ = -1;
};

void LineRoundTrip(benchmark::State& state, std::vector<std::string> command,
               std::string_view expected) {
  CoProcess process(std::move(command));
  if (process.RoundTrip("25.4\n") != expected) {
    state.SkipWithError("no answer, or not the expected one, while the input waits");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(process.RoundTrip("25.4\n"));
}

BENCHMARK_CAPTURE(LineRoundTrip, dunmere,
                  {DUNMERE_CLI_PATH, "--decimal-separator", ".", "mm2mil"}, "1000\n")
    ->UseRealTime();
BENCHMARK_CAPTURE(LineRoundTrip, cat_echoing, {"cat"}, "25.4\n")->UseRealTime();

}  // namespace
