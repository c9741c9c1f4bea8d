// Runs the benchmarks of a binary as usual, then prints, for each group, the
// time of Dunmere's own code against each peer measured in the same run. Benchmarks are named
// "group/implementation"; the implementation "dunmere" is ours. With --benchmark_repetitions, the
// ratios compare medians.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ratio.h"

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark; without, its one run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration)) continue;
      const std::string name = run.run_name.function_name;
      const auto slash = name.find('/');
      if (slash == std::string::npos) continue;
      const std::string group = name.substr(0, slash);
      const std::string implementation =
          name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
      auto& time = times_[group][implementation];
      // A benchmark that waits for another process counts the time that passes.
      if (median || time == 0)
        time = run.run_name.time_type == "real_time" ? run.GetAdjustedRealTime()
                                                     : run.GetAdjustedCPUTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nTime of dunmere against each peer (below 1 is faster):\n");
    for (const auto& [group, entries] : times_) {
      const auto found = entries.find("dunmere");
      if (found == entries.end()) continue;
      const double ours = found->second;
      for (const auto& [implementation, time] : entries) {
        if (implementation == "dunmere") continue;
        std::printf("  %-24s dunmere / %-28s = %.2f x\n", group.c_str(), implementation.c_str(),
                    ours / time);
      }
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

namespace dunmere {

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace dunmere
