// The inputs every benchmark of number texts and conversions shares: texts
// as people type them for board work, and the Doubles such conversions give.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "typed_texts.h"

namespace dunmere::bench {

inline const std::vector<double>& ResultDoubles() {
  static const std::vector<double> values = [] {
    std::vector<double> v;
    for (const auto& text : TypedTexts()) v.push_back(std::strtod(text.c_str(), nullptr) / 0.0254);
    return v;
  }();
  return values;
}

// Runs `work` on the inputs in turn, one per iteration, with a scratch
// buffer for texts; its result is kept from being optimised away.
template <typename Input, typename Work>
void CycleThrough(benchmark::State& state, const std::vector<Input>& inputs, Work work) {
  std::size_t i = 0;
  for (auto _ : state) {
    char buffer[32];
    benchmark::DoNotOptimize(work(inputs[i], buffer));
    benchmark::ClobberMemory();
    i = (i + 1) % inputs.size();
  }
}

}  // namespace dunmere::bench
