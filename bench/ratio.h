// Runs the benchmarks of a binary and prints, for each group
// ("group/implementation"), the time of "dunmere" against each peer.
#pragma once

namespace dunmere {

int RunBenchmarks(int argc, char** argv);

}  // namespace dunmere
