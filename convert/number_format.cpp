#include "number_format.h"

namespace dunmere {

char DecimalCharFor(std::string_view reportedSeparator) {
  if (reportedSeparator.size() != 1) return '.';
  const char c = reportedSeparator.front();
  const bool usable = c > ' ' && c < 0x7F && !(c >= '0' && c <= '9');
  return usable ? c : '.';
}

void LoadNumberFormatSettings(std::string_view reportedSeparator) {
  NumberFormatSettings.DecimalChar = DecimalCharFor(reportedSeparator);
}

}  // namespace dunmere
