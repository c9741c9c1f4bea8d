#include "number_format.h"

namespace dunmere {

char DecimalCharFor(std::string_view reportedSeparator) {
  if (reportedSeparator.size() != 1) return '.';
  const char c = reportedSeparator.front();
  // Digits, signs and exponent letters already have a meaning in a number
  // text, and a space or a control character could not be told apart.
  const bool usable = c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') && c != '+' && c != '-' &&
                      c != 'E' && c != 'e';
  return usable ? c : '.';
}

void LoadNumberFormatSettings(std::string_view reportedSeparator) {
  NumberFormatSettings.DecimalChar = DecimalCharFor(reportedSeparator);
}

}  // namespace dunmere
