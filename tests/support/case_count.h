// How many cases a differential test runs: a CI-sized default, or
// DUNMERE_DIFFERENTIAL_CASES for a long run.
#pragma once

#include <cstdlib>

namespace dunmere::testing {

// Under an emulator, a tenth of the default.
inline long CaseCount(long ciDefault) {
  const char* text = std::getenv("DUNMERE_DIFFERENTIAL_CASES");
#if defined(DUNMERE_EMULATED)
  ciDefault /= 10;
#endif
  return text != nullptr ? std::atol(text) : ciDefault;
}

}  // namespace dunmere::testing
