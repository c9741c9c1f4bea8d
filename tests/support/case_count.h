// How many cases a differential test runs: a CI-sized default, or
// DUNMERE_DIFFERENTIAL_CASES for a long run.
#pragma once

#include <cstdlib>

namespace dunmere::testing {

inline long CaseCount(long ciDefault) {
  const char* text = std::getenv("DUNMERE_DIFFERENTIAL_CASES");
  return text != nullptr ? std::atol(text) : ciDefault;
}

}  // namespace dunmere::testing
