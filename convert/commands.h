// The two conversion commands, mm => mil and mil => mm, on a model of the
// window's four edit fields, so that they run with or without a window.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "extended.h"
#include "format.h"

namespace dunmere {

class EOverflow : public std::runtime_error {
 public:
  EOverflow() : std::runtime_error("Floating point overflow") {}
};

// The window's four edit fields.
enum class EditField { MillimetreInput, MilResult, MilInput, MillimetreResult };

// The four edit fields: each gives its whole text and takes a new one.
class EditFields {
 public:
  virtual ~EditFields() = default;
  virtual std::string Text(EditField field) const = 0;
  virtual void SetText(EditField field, std::string_view text) = 0;
};

// The four fields held in memory, for running the commands without a window.
class MemoryEditFields : public EditFields {
 public:
  MemoryEditFields(std::string millimetreInput, std::string milResult, std::string milInput,
                   std::string millimetreResult)
      : texts_{std::move(millimetreInput), std::move(milResult), std::move(milInput),
               std::move(millimetreResult)} {}

  std::string Text(EditField field) const override { return texts_[Index(field)]; }
  void SetText(EditField field, std::string_view text) override {
    texts_[Index(field)] = text;
    ++writes_[Index(field)];
  }
  // How often a field's text was replaced.
  int Writes(EditField field) const { return writes_[Index(field)]; }

 private:
  static std::size_t Index(EditField field) { return static_cast<std::size_t>(field); }

  std::string texts_[4];
  int writes_[4] = {};
};

// Millimetres per 100 mil: the Extended nearest to 2.54, 3.47 × 10^−20 below it.
inline constexpr Extended K = Extended::FromSignificand(0xA28F5C28F5C28F5C, 1);

inline constexpr std::string_view kFailureText = "false input";

enum class Direction { MmToMil, MilToMm };

// What the field model and the command-line converter share of a converter.
struct ConverterDefinition {
  Direction direction;
  EditField input;
  EditField output;
  std::string_view defaultText;  // put into an empty input field
};
inline constexpr ConverterDefinition kMmToMil{Direction::MmToMil, EditField::MillimetreInput,
                                              EditField::MilResult, "1"};
inline constexpr ConverterDefinition kMilToMm{Direction::MilToMm, EditField::MilInput,
                                              EditField::MillimetreResult, "10"};

enum class ConversionStatus { Ok, InputOverflow, ResultOverflow };

// What a conversion did: how far it got, and the Doubles it stored on the
// way (zero where it did not get that far).
struct Conversion {
  ConversionStatus status = ConversionStatus::Ok;
  double input = 0.0;   // the value read, stored
  double result = 0.0;  // the result, computed from `input`, stored
};

// The arithmetic of a conversion from the value read: store it into a
// Double, compute from that with K and 100, store the result into another.
// A store that overflows ends the conversion.
Conversion Convert(Direction direction, Extended valueRead);

// mm => mil: the millimetre input (default "1") to the mil result.
void ConvertMillimetresToMils(EditFields& fields);
// mil => mm: the mil input (default "10") to the millimetre result.
void ConvertMilsToMillimetres(EditFields& fields);

// The whole conversion of one input text, as a converter shows it, for the
// command-line converter: never throws. Returns false for "false input".
bool TryConvertText(const ConverterDefinition& converter, std::string_view text, char decimalChar,
                    NumberText& result);
// The same from the value a non-empty text was read as.
bool TryConvertValue(Direction direction, Extended valueRead, char decimalChar, NumberText& result);

}  // namespace dunmere
