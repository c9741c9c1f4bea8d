// Reading number texts into 80-bit values.
//
// Syntax: spaces, an optional sign, digits with at most one decimal separator
// (at least one digit or the separator), an optional exponent (E or e, an
// optional sign, digits, all optional), spaces. Nothing else: no grouping, no
// other white space, no words.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "extended.h"

namespace dunmere {

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The core: never throws and never allocates. On success writes the value,
// always finite, and returns true; on failure `value` is not to be used.
[[nodiscard]] bool TryParseDecimalText(std::string_view text, char decimalChar, Extended& value);
// The same with the separator of NumberFormatSettings.
[[nodiscard]] bool TryParseDecimalText(std::string_view text, Extended& value);

// Throws EConvertError "'<text>' is not a valid floating point value".
Extended ParseDecimalText(std::string_view text);

}  // namespace dunmere
