// Puts a decimal separator in force for one test and restores the previous one.
#pragma once

#include "number_format.h"

namespace dunmere::testing {

class ScopedSeparator {
 public:
  explicit ScopedSeparator(char separator) : saved_(NumberFormatSettings) {
    NumberFormatSettings.DecimalChar = separator;
  }
  ~ScopedSeparator() { NumberFormatSettings = saved_; }
  ScopedSeparator(const ScopedSeparator&) = delete;
  ScopedSeparator& operator=(const ScopedSeparator&) = delete;

 private:
  FormatSettings saved_;
};

}  // namespace dunmere::testing
