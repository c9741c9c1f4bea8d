// The two commands on a model of four fields filled from the input: the
// output field shows a number text or "false input", the input field keeps
// its text (or gets its default), the other converter is untouched, and on
// x86-64 the text is what the same conversion on the x87 unit shows.
#include <cstdint>
#include <string>
#include <string_view>

#include "commands.h"
#include "fuzz_check.h"
#include "number_format.h"
#include "parse.h"
#include "support/x87_number_text.h"

namespace {

#if DUNMERE_HAVE_X87
// The conversion on the unit: parse, store to a Double, two operations with
// K, store again, format; overflow of either store is "false input".
std::string X87Conversion(const dunmere::ConverterDefinition& converter, std::string_view text,
                          char separator) {
  dunmere::Extended read;
  if (!dunmere::x87::Parse(text.empty() ? converter.defaultText : text, separator, read))
    return "false input";
  const auto input = dunmere::x87::StoreToDouble(read);
  if (input.overflow) return "false input";
  volatile long double stored = input.value;
  const long double k = dunmere::x87::ToLongDouble(dunmere::K);
  volatile long double result =
      converter.direction == dunmere::Direction::MmToMil ? stored / k : k * stored;
  result = converter.direction == dunmere::Direction::MmToMil ? result * 100 : result / 100;
  const auto output = dunmere::x87::StoreToDouble(dunmere::x87::FromLongDouble(result));
  if (output.overflow) return "false input";
  return dunmere::x87::Format(output.value, separator);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool mmToMil = (data[0] & 1) != 0;
  const char separator = (data[0] & 2) != 0 ? ',' : '.';
  // The rest, split at line feeds, fills the four fields.
  std::string texts[4];
  int field = 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == '\n' && field < 3)
      ++field;
    else
      texts[field].push_back(static_cast<char>(data[i]));
  }
  dunmere::LoadNumberFormatSettings(std::string_view(&separator, 1));
  dunmere::MemoryEditFields fields(texts[0], texts[1], texts[2], texts[3]);
  const dunmere::ConverterDefinition& converter = mmToMil ? dunmere::kMmToMil : dunmere::kMilToMm;
  mmToMil ? dunmere::ConvertMillimetresToMils(fields) : dunmere::ConvertMilsToMillimetres(fields);

  const auto textOf = [&](dunmere::EditField field) -> const std::string& {
    return texts[static_cast<std::size_t>(field)];
  };
  const std::string input = textOf(converter.input);
  const std::string shownInput = fields.Text(converter.input);
  FUZZ_CHECK(shownInput == (input.empty() ? std::string(converter.defaultText) : input),
             "input field changed");
  for (auto other : {dunmere::EditField::MillimetreInput, dunmere::EditField::MilResult,
                     dunmere::EditField::MilInput, dunmere::EditField::MillimetreResult}) {
    if (other == converter.input || other == converter.output) continue;
    FUZZ_CHECK(fields.Text(other) == textOf(other) && fields.Writes(other) == 0,
               "other converter touched");
  }
  const std::string output = fields.Text(converter.output);
  dunmere::Extended value;
  FUZZ_CHECK(output == "false input" || dunmere::TryParseDecimalText(output, separator, value),
             "output %s", output.c_str());
#if DUNMERE_HAVE_X87
  const std::string expected = X87Conversion(converter, input, separator);
  FUZZ_CHECK(output == expected, "shows %s, x87 unit %s", output.c_str(), expected.c_str());
#endif
  return 0;
}
