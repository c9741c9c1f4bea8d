// Reading number texts into 80-bit values.
//
// Syntax: spaces, an optional sign, digits with at most one decimal separator
// (at least one digit or the separator), an optional exponent (E or e, an
// optional sign, digits, all optional), spaces. Nothing else: no grouping, no
// other white space, no words.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "extended.h"

namespace dunmere {

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads one number text in pieces, in one pass and in fixed memory, however
// long the text: Feed each piece in turn, then Finish. The value is the same
// as TryParseDecimalText gives for the whole text, which reads it this way.
class DecimalTextReader {
 public:
  explicit DecimalTextReader(char decimalChar) : decimalChar_(decimalChar) {}

  void Feed(std::string_view piece);
  // Whether the text so far is already no number, whatever may follow.
  bool Failed() const { return state_ == State::kInvalid; }
  // The whole text has been fed: writes the value, always finite, and
  // returns true, or returns false for a text that is no number.
  [[nodiscard]] bool Finish(Extended& value);

 private:
  enum class State {
    kLeadingSpaces,
    kIntegerDigits,
    kFractionDigits,
    kAfterMantissa,
    kExponentSign,
    kExponentDigits,
    kTrailingSpaces,
    kInvalid
  };

  const char* FeedMantissa(const char* p, const char* end);
  void FeedAfterMantissa(const char* p, const char* end);

  // The digit accumulator: A := A × 10, then A := A + d, each rounded. While
  // the digits read form an integer below 2^64 both steps are exact, so that
  // stretch runs in a machine integer with the same result.
  class DigitAccumulator {
   public:
    // Takes the run of digits that starts at p; returns where it ends.
    const char* TakeDigits(const char* p, const char* end, FpFlags& flags);
    Extended Value() const { return wide_ ? value_ : Extended::FromInteger(small_); }

   private:
    std::uint64_t small_ = 0;
    Extended value_;
    bool wide_ = false;
  };

  char decimalChar_;
  State state_ = State::kLeadingSpaces;
  bool negative_ = false;
  bool mantissaSeen_ = false;  // a digit or the separator
  bool exponentNegative_ = false;
  std::int64_t fractionDigits_ = 0;
  std::int64_t exponent_ = 0;
  DigitAccumulator accumulator_;
  FpFlags flags_;
};

// The core: never throws and never allocates. On success writes the value,
// always finite, and returns true; on failure `value` is not to be used.
[[nodiscard]] bool TryParseDecimalText(std::string_view text, char decimalChar, Extended& value);
// The same with the separator of NumberFormatSettings.
[[nodiscard]] bool TryParseDecimalText(std::string_view text, Extended& value);

// Throws EConvertError "'<text>' is not a valid floating point value".
Extended ParseDecimalText(std::string_view text);

}  // namespace dunmere
