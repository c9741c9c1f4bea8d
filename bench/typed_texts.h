// Texts as people type them for board work: whole millimetres, two and
// four decimals, fifteen digits, in the range of a board's lengths.
#pragma once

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

}  // namespace dunmere::bench
