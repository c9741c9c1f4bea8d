// The median of a set of measurements (the upper one of an even count).
#pragma once

#include <algorithm>
#include <vector>

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
