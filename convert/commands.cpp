#include "commands.h"

#include "parse.h"

namespace dunmere {
namespace {

constexpr Extended kHundred = Extended::FromInteger(100);
constexpr ConstantDivisor kDivideByK(K);
constexpr ConstantDivisor kDivideByHundred(kHundred);

// Writing the text a field already holds changes nothing in it: no change of
// text, caret or selection.
void WriteField(EditFields& fields, EditField field, std::string_view text) {
  if (fields.Text(field) != text) fields.SetText(field, text);
}

void RunCommand(EditFields& fields, const ConverterDefinition& converter) {
  if (fields.Text(converter.input).empty())
    WriteField(fields, converter.input, converter.defaultText);
  try {
    const Extended value = ParseDecimalText(fields.Text(converter.input));
    const Conversion conversion = Convert(converter.direction, value);
    if (conversion.status != ConversionStatus::Ok) throw EOverflow();
    WriteField(fields, converter.output, FormatNumberText(conversion.result));
  } catch (...) {
    // Every failure of the conversion shows the same text; what failed is not shown.
    WriteField(fields, converter.output, kFailureText);
  }
}

}  // namespace

Conversion Convert(Direction direction, Extended valueRead) {
  // The value read goes through a Double before the computation, and the
  // result through another before it is formatted: both roundings show in
  // the last digits.
  Conversion conversion;
  if (!TryStoreToDouble(valueRead, conversion.input)) {
    conversion.status = ConversionStatus::InputOverflow;
    return conversion;
  }
  FpFlags flags;  // no intermediate step can leave the extended range
  const Extended input = Extended::FromDouble(conversion.input);
  const Extended result = direction == Direction::MmToMil
                              ? Multiply(Divide(input, kDivideByK, flags), kHundred, flags)
                              : Divide(Multiply(K, input, flags), kDivideByHundred, flags);
  if (!TryStoreToDouble(result, conversion.result)) {
    conversion.status = ConversionStatus::ResultOverflow;
  }
  return conversion;
}

void ConvertMillimetresToMils(EditFields& fields) { RunCommand(fields, kMmToMil); }
void ConvertMilsToMillimetres(EditFields& fields) { RunCommand(fields, kMilToMm); }

bool TryConvertValue(Direction direction, Extended valueRead, char decimalChar,
                     NumberText& result) {
  const Conversion conversion = Convert(direction, valueRead);
  if (conversion.status != ConversionStatus::Ok) return false;
  FormatNumberText(conversion.result, decimalChar, result);
  return true;
}

bool TryConvertText(const ConverterDefinition& converter, std::string_view text, char decimalChar,
                    NumberText& result) {
  Extended value;
  return TryParseDecimalText(text.empty() ? converter.defaultText : text, decimalChar, value) &&
         TryConvertValue(converter.direction, value, decimalChar, result);
}

}  // namespace dunmere
