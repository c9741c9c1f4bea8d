// dunmere-convert as a co-process: one line written to its standard input,
// its answer read back from its standard output, through two pipes. The peer
// is cat, which answers each line by echoing it: the fastest round trip
// through a pipe pair that a program can give. Before timing, each is checked
// to answer a line at once (cat with the line, ours with the conversion).
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/co_process.h"

namespace dunmere {
namespace {

// One line written, its answer read back; empty if none came within a second.
std::string RoundTrip(testing::CoProcess& process, std::string_view line) {
  return process.Write(line) ? process.ReadLines(1, 1000) : std::string();
}

void LineRoundTrip(benchmark::State& state, std::vector<std::string> command,
                   std::string_view expected) {
  testing::CoProcess process(std::move(command));
  if (RoundTrip(process, "25.4\n") != expected) {
    state.SkipWithError("no answer, or not the expected one, while the input waits");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(RoundTrip(process, "25.4\n"));
}

BENCHMARK_CAPTURE(LineRoundTrip, dunmere, {DUNMERE_CLI_PATH, "--decimal-separator", ".", "mm2mil"},
                  "1000\n")
    ->UseRealTime();
BENCHMARK_CAPTURE(LineRoundTrip, cat_echoing, {"cat"}, "25.4\n")->UseRealTime();

}  // namespace

}  // namespace dunmere
