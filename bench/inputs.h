// The inputs every benchmark of number texts and conversions shares: texts
// as people type them for board work, and the Doubles such conversions give.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace dunmere::bench {

inline const std::vector<std::string>& TypedTexts() {
  static const std::vector<std::string> texts = [] {
    std::mt19937_64 rng(7);
    std::vector<std::string> v;
    char buffer[64];
    for (int i = 0; i < 4096; ++i) {
      const double magnitude = std::uniform_real_distribution<double>(0, 2000)(rng);
      switch (i % 4) {
        case 0:
          std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
          break;
        case 1:
          std::snprintf(buffer, sizeof buffer, "%.2f", magnitude);
          break;
        case 2:
          std::snprintf(buffer, sizeof buffer, "%.4f", magnitude / 100);
          break;
        default:
          std::snprintf(buffer, sizeof buffer, "%.15g", magnitude);
          break;
      }
      v.emplace_back(buffer);
    }
    return v;
  }();
  return texts;
}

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
