#include <algorithm>
#include <string>

#include "system_locale.h"

// The decimal separator that the page hands over (system_locale.js): the
// browser's, for its first language, as UTF-8 in `buffer`; its length.
extern "C" __attribute__((import_module("page"), import_name("decimalSeparator"))) int
PageDecimalSeparator(char* buffer, int size);

namespace dunmere {

std::string SystemDecimalSeparator() {
  char buffer[16];
  const int size = PageDecimalSeparator(buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(std::clamp(size, 0, int{sizeof buffer})));
}

}  // namespace dunmere
