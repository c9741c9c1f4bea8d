// The decimal separator in force: one process-wide record, loaded from what
// the platform reports of the user's regional settings.
#pragma once

#include <string_view>

namespace dunmere {

struct FormatSettings {
  char DecimalChar = '.';
};

inline FormatSettings NumberFormatSettings;

// The separator to use for a reported one: that character when it is one
// printable ASCII character that a number text does not already use (no
// digit, sign or exponent letter), otherwise the full stop. A separator of two
// or more bytes (so every non-ASCII one in UTF-8) does not fit.
char DecimalCharFor(std::string_view reportedSeparator);

// Loads the record from the separator the platform reports.
void LoadNumberFormatSettings(std::string_view reportedSeparator);

}  // namespace dunmere
