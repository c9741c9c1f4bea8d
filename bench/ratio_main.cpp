// The main of every benchmark binary: runs the benchmarks as usual, then
// prints, for each group, the time of Dunmere's own code against each peer
// measured in the same run. Benchmarks are named "group/implementation";
// the implementation "dunmere" is ours.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const auto slash = name.find('/');
      if (slash == std::string::npos) continue;
      const std::string group = name.substr(0, slash);
      const std::string implementation = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
      times_[group].emplace_back(implementation, run.GetAdjustedCPUTime());
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nTime of dunmere against each peer (below 1 is faster):\n");
    for (const auto& [group, entries] : times_) {
      double ours = 0;
      for (const auto& [implementation, time] : entries) {
        if (implementation == "dunmere") ours = time;
      }
      if (ours == 0) continue;
      for (const auto& [implementation, time] : entries) {
        if (implementation == "dunmere") continue;
        std::printf("  %-24s dunmere / %-28s = %.2f x\n", group.c_str(), implementation.c_str(), ours / time);
      }
    }
  }

 private:
  std::map<std::string, std::vector<std::pair<std::string, double>>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
