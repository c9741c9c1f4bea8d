/*
 * Checks the conversion between millimetres and mils from three sides: through the commands that
 * act on the edit fields, through the converter that works on plain text, and through the numeric
 * step beneath them. Tables of input and expected text pin the exact digits, the limits of the
 * Double range and the refused inputs. Further tests cover default texts, the count of field
 * writes and what a failed conversion stores. Two seeded random runs then compare whole
 * conversions, first the commands against the text converter, then the text converter against
 * reference implementations.
 */
#include "commands.h"

#include <bit>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "support/case_count.h"
#include "support/number_text_steps.h"
#include "support/scoped_separator.h"
#include "support/x87_number_text.h"

namespace dunmere {
namespace {

using testing::ScopedSeparator;

// The fields as the window shows them at start.
MemoryEditFields StartFields() { return MemoryEditFields("1", "39.37", "10", "0.254"); }

enum class Command { MmToMil, MilToMm };

// Runs a command on fresh fields with `input` in its input field; returns
// what its output field then shows.
std::string RunCommand(Command command, const std::string& input) {
  // The fields start out showing 39.37 and 0.254 as results. No table below expects either text,
  // so a command that wrote nothing would fail its case.
  MemoryEditFields fields = StartFields();
  if (command == Command::MmToMil) {
    fields.SetText(EditField::MillimetreInput, input);
    ConvertMillimetresToMils(fields);
    return fields.Text(EditField::MilResult);
  }
  fields.SetText(EditField::MilInput, input);
  ConvertMilsToMillimetres(fields);
  return fields.Text(EditField::MillimetreResult);
}

// One table row. The separator comes last with a default, so rows for the point can leave it out.
struct ConversionCase {
  Command command;
  std::string input;
  std::string output;
  char separator = '.';
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ConversionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* out) {
  *out << (c.command == Command::MmToMil ? "mm=>mil " : "mil=>mm ") << '"' << c.input << "\" sep '"
       << c.separator << '\'';
}

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, ShowTheExactText) {
  // The commands take no separator argument, so it has to be set around the call and stay in force
  // until RunCommand has returned.
  const ScopedSeparator separator(GetParam().separator);
  EXPECT_EQ(RunCommand(GetParam().command, GetParam().input), GetParam().output);
}

constexpr Command kMm = Command::MmToMil;
constexpr Command kMil = Command::MilToMm;

// Results carry at most 15 significant digits. The switch to scientific form is pinned from both
// sides: 1E13 mm gives 393700787401575, while 1E14 mm needs a 16th integer digit and gets an
// exponent; 0.01 mil shows 0.000254, while 0.001 mil shows 2.54E-5. The odd inputs fix the reading
// rules: "." reads as 0, "1E" as 1, spaces around a number are accepted but spaces alone are not,
// and a negative zero shows no sign.
INSTANTIATE_TEST_SUITE_P(
    Ordinary, Conversions,
    ::testing::Values(
        ConversionCase{kMm, "25.4", "1000"}, ConversionCase{kMm, "0.0254", "1"},
        ConversionCase{kMm, "0.254", "10"}, ConversionCase{kMm, "2.54", "100"},
        ConversionCase{kMm, "0.1", "3.93700787401575"},
        ConversionCase{kMm, "1000", "39370.0787401575"}, ConversionCase{kMil, "1", "0.0254"},
        ConversionCase{kMil, "39.37", "0.999998"}, ConversionCase{kMil, "1000", "25.4"},
        ConversionCase{kMil, "0.01", "0.000254"}, ConversionCase{kMil, "0.001", "2.54E-5"},
        ConversionCase{kMm, "0", "0"}, ConversionCase{kMil, "0", "0"},
        ConversionCase{kMm, "-0", "0"}, ConversionCase{kMil, "-0", "0"},
        ConversionCase{kMm, "-3.5", "-137.795275590551"}, ConversionCase{kMil, "-3.5", "-0.0889"},
        ConversionCase{kMm, "1.5E3", "59055.1181102362"}, ConversionCase{kMil, "1E3", "25.4"},
        ConversionCase{kMil, "2.5e-3", "6.35E-5"},
        ConversionCase{kMm, "1E-5", "0.000393700787401575"},
        ConversionCase{kMm, "1E13", "393700787401575"},
        ConversionCase{kMm, "1E14", "3.93700787401575E15"},
        ConversionCase{kMil, "4E16", "1.016E15"}, ConversionCase{kMm, "+7", "275.590551181102"},
        ConversionCase{kMm, ".", "0"}, ConversionCase{kMm, "1E", "39.3700787401575"},
        ConversionCase{kMm, "1,5", "false input"}, ConversionCase{kMil, "1,5", "false input"},
        ConversionCase{kMm, "   ", "false input"}, ConversionCase{kMm, " 2 ", "78.740157480315"}));

// The separator replaces the point instead of joining it: under a comma "2.5" is refused, just as
// "1,5" is under a point.
INSTANTIATE_TEST_SUITE_P(CommaSeparator, Conversions,
                         ::testing::Values(ConversionCase{kMm, "1,5", "59,0551181102362", ','},
                                           ConversionCase{kMil, "1,5", "0,0381", ','},
                                           ConversionCase{kMm, "2.5", "false input", ','},
                                           ConversionCase{kMil, "2.5", "false input", ','}));

// Millimetres fail well before the input itself is too large, because dividing by 0.0254 enlarges
// them: the last input that fits is near 4.566E306. At the low end both stores round to multiples
// of 2^−1074, about 4.94E-324. So 3E-324 is stored as 1 unit, gives 39.37 units and is kept as 39.
// For mils, 9E-323 is 18 units and gives 0.457, which rounds to 0, while 1E-322 is 20 units and
// gives 0.508, which rounds to 1.
INSTANTIATE_TEST_SUITE_P(
    Range, Conversions,
    ::testing::Values(
        ConversionCase{kMm, "1E306", "3.93700787401575E307"},
        ConversionCase{kMm, "4.5661405625502819E306", "1.79769313486232E308"},
        ConversionCase{kMm, "4.566140562550282E306", "false input"},
        ConversionCase{kMm, "-4.566140562550282E306", "false input"},
        ConversionCase{kMm, "1E307", "false input"}, ConversionCase{kMil, "1E308", "2.54E306"},
        ConversionCase{kMil, "1.7976931348623157E308", "4.56614056255028E306"},
        ConversionCase{kMil, "1.7976931348623159E308", "false input"},
        ConversionCase{kMm, "1E309", "false input"}, ConversionCase{kMil, "1E309", "false input"},
        ConversionCase{kMm, "1E4932", "false input"}, ConversionCase{kMil, "1E4933", "false input"},
        ConversionCase{kMm, "1E-324", "0"}, ConversionCase{kMm, "3E-324", "1.92685601878086E-322"},
        ConversionCase{kMm, "-3E-324", "-1.92685601878086E-322"},
        // The value read is stored as the subnormal 2024 × 2^−1074 first.
        ConversionCase{kMm, "1E-320", "3.93696209888597E-319"}, ConversionCase{kMil, "9E-323", "0"},
        ConversionCase{kMil, "1E-322", "4.94065645841247E-324"},
        ConversionCase{kMil, "-1E-323", "0"}));

// Each of these shows another last digit when one rounding point is done
// otherwise: the constant, the precision of the steps, either store.
INSTANTIATE_TEST_SUITE_P(
    RoundingPoints, Conversions,
    ::testing::Values(ConversionCase{kMm, "2", "78.740157480315"},
                      ConversionCase{kMm, "24", "944.88188976378"},
                      ConversionCase{kMm, "361", "14212.5984251969"},
                      ConversionCase{kMm, "2.4", "94.488188976378"},
                      ConversionCase{kMm, "12.1", "476.377952755905"},
                      ConversionCase{kMm, "125", "4921.25984251968"},
                      ConversionCase{kMil, "37.730014710471", "0.958342373645964"},
                      ConversionCase{kMil, "383.27235775256", "9.73511788691502"},
                      ConversionCase{kMil, "3.9235330259454", "0.0996577388590132"},
                      ConversionCase{kMm, "12,1", "476,377952755905", ','},
                      ConversionCase{kMil, "383,27235775256", "9,73511788691502", ','}));

// The default is written into the empty input field as well as used for the result, and the old
// result texts "x" and "y" are replaced.
TEST(Defaults, EmptyInputFieldTakesTheDefaultText) {
  MemoryEditFields fields("", "x", "", "y");
  ConvertMillimetresToMils(fields);
  ConvertMilsToMillimetres(fields);
  EXPECT_EQ(fields.Text(EditField::MillimetreInput), "1");
  EXPECT_EQ(fields.Text(EditField::MilResult), "39.3700787401575");
  EXPECT_EQ(fields.Text(EditField::MilInput), "10");
  EXPECT_EQ(fields.Text(EditField::MillimetreResult), "0.254");
}

TEST(Defaults, StartUpFieldsAndUnchangedInputs) {
  MemoryEditFields fields = StartFields();
  ConvertMillimetresToMils(fields);
  EXPECT_EQ(fields.Text(EditField::MilResult), "39.3700787401575");
  // "mil => mm" at start computes the 0.254 that Edit4 already shows: no write at all.
  ConvertMilsToMillimetres(fields);
  EXPECT_EQ(fields.Text(EditField::MillimetreResult), "0.254");
  EXPECT_EQ(fields.Writes(EditField::MillimetreResult), 0);
  // The input text is never rewritten, spaces and all.
  fields.SetText(EditField::MillimetreInput, " 2 ");
  ConvertMillimetresToMils(fields);
  EXPECT_EQ(fields.Text(EditField::MillimetreInput), " 2 ");
  // The single write counted is the SetText above; the command added none.
  EXPECT_EQ(fields.Writes(EditField::MillimetreInput), 1);
}

// The second run computes the text already shown, so the write count stays at 1. The hand-typed
// texts of the other pair would reveal a command that touched the wrong fields.
TEST(Sequences, SameInputTwiceWritesOnceAndOtherConverterStaysUntouched) {
  MemoryEditFields fields("25.4", "typed by hand", "7", "also typed");
  ConvertMillimetresToMils(fields);
  ConvertMillimetresToMils(fields);
  EXPECT_EQ(fields.Text(EditField::MilResult), "1000");
  EXPECT_EQ(fields.Writes(EditField::MilResult), 1);
  EXPECT_EQ(fields.Text(EditField::MilInput), "7");
  EXPECT_EQ(fields.Text(EditField::MillimetreResult), "also typed");
  EXPECT_EQ(fields.Writes(EditField::MilInput) + fields.Writes(EditField::MillimetreResult), 0);

  // 1E307 / 0.0254 is about 3.9E308, beyond the largest Double of about 1.8E308.
  fields.SetText(EditField::MillimetreInput, "1E307");
  ConvertMillimetresToMils(fields);
  EXPECT_EQ(fields.Text(EditField::MilResult), "false input");
  fields.SetText(EditField::MillimetreInput, "1");
  ConvertMillimetresToMils(fields);  // a failed conversion leaves nothing behind
  EXPECT_EQ(fields.Text(EditField::MilResult), "39.3700787401575");
}

TEST(Convert, ReportsHowFarItGotAndWhatItStored) {
  const Conversion ok = Convert(Direction::MilToMm, Extended::FromDouble(1e308));
  EXPECT_EQ(ok.status, ConversionStatus::Ok);
  // Exact equality holds here because the value came from a Double, so storing it again loses
  // nothing. The result has been through a rounded computation and is compared with a tolerance of
  // a few units in the last place.
  EXPECT_EQ(ok.input, 1e308);
  EXPECT_DOUBLE_EQ(ok.result, 2.54e306);

  // The result does not fit: the input is stored, the result is not.
  const Conversion result = Convert(Direction::MmToMil, Extended::FromDouble(1e307));
  EXPECT_EQ(result.status, ConversionStatus::ResultOverflow);
  EXPECT_EQ(result.input, 1e307);
  // A result that was not stored reads as 0.0, so callers must look at the status to tell it from
  // a true zero.
  EXPECT_EQ(result.result, 0.0);

  // The value read does not fit a Double: nothing is stored.
  const Conversion input =
      Convert(Direction::MilToMm, Extended::FromSignificand(std::uint64_t{1} << 63, 1024));
  EXPECT_EQ(input.status, ConversionStatus::InputOverflow);
  EXPECT_EQ(input.input, 0.0);
}

// Here the separator is an argument, so no ScopedSeparator is needed. One NumberText serves
// several calls, each success replacing the text before it.
TEST(TryConvertText, MatchesTheCommandsAndTakesTheDefaultForAnEmptyText) {
  NumberText text;
  ASSERT_TRUE(TryConvertText(kMmToMil, "", '.', text));
  EXPECT_EQ(text.View(), "39.3700787401575");
  ASSERT_TRUE(TryConvertText(kMilToMm, "1,5", ',', text));
  EXPECT_EQ(text.View(), "0,0381");
  EXPECT_FALSE(TryConvertText(kMmToMil, "1E307", '.', text));
}

TEST(TryConvertText, TheWindowsCommandsAndTheConverterShowTheSameTextForRandomTexts) {
  // The fixed seed repeats the same sequence of texts, so a reported mismatch can be reproduced.
  std::mt19937_64 rng(0x5EED0400);
  // Repeating 0 and 1 makes 16 of the 24 characters digits, so that enough texts still read as
  // numbers.
  const std::string alphabet = "0123456789000111.,eE+- x";
  // Numbers and "false input" both, with either separator.
  testing::Differential run(40000, {{"converted", 0.1}, {"false input", 0.1}, {"comma", 0.3}});
  for (long i = 0; i < run.Planned(); ++i) {
    std::string text;
    // Lengths run from 0 to 23, so about one text in 24 is empty and takes the default path.
    for (auto length = rng() % 24; length > 0; --length) text += alphabet[rng() % alphabet.size()];
    const char separator = rng() % 2 ? '.' : ',';
    const ScopedSeparator scoped(separator);
    const auto* converter = i % 2 ? &kMmToMil : &kMilToMm;
    // The text goes into both input fields, so whichever command runs will read it.
    MemoryEditFields fields(text, "", text, "");
    (converter == &kMmToMil ? ConvertMillimetresToMils : ConvertMilsToMillimetres)(fields);
    NumberText result;
    const bool ok = TryConvertText(*converter, text, separator, result);
    // The flags pair by position with the labels given to the constructor; keep both lists in the
    // same order.
    run.Ran({ok, !ok, separator == ','});
    // Mismatch() stands after the comparison so that it is called only when the texts differ; its
    // answer decides whether this one is reported.
    if (fields.Text(converter->output) != (ok ? result.View() : kFailureText) && run.Mismatch()) {
      ADD_FAILURE() << "'" << text << "' with '" << separator << "': window "
                    << fields.Text(converter->output) << ", converter "
                    << (ok ? result.View() : kFailureText);
    }
  }
}

// Whole conversions of random texts against the reference pipeline: the same
// steps on the exact big-number operations, on every host, and on the x87
// unit where there is one. The texts aim at the rounding points: long digit
// strings, exponents near both ends of the Double range, subnormals.
TEST(ConversionsVersusReferences, EveryTextShowsTheReferencesText) {
  std::mt19937_64 rng(0x5EED0500);
  // Draws from the same generator by reference, so each call moves the sequence on.
  const auto digits = [&](std::uint64_t count) {
    std::string text;
    for (; count > 0; --count) text += static_cast<char>('0' + rng() % 10);
    return text;
  };
  testing::Differential run(100000, {{"false input", 0.003},
                                     {"subnormal result", 0.002},
                                     {"scientific result", 0.1},
                                     {"mil to mm", 0.4}});
  for (long i = 0; i < run.Planned(); ++i) {
    std::string text = (rng() % 8 == 0 ? "-" : "") + digits(1 + rng() % 20);
    // The fraction may have no digits at all, which yields texts such as "5.".
    if (rng() % 2) text += "." + digits(rng() % 20);
    switch (rng() % 4) {
      case 0:
        // Exponents run from -330 to 309, past both ends of the Double range. The cast comes
        // before the subtraction because the generator's type is unsigned and would wrap below
        // zero.
        text += "E" + std::to_string(static_cast<int>(rng() % 640) - 330);
        break;
      case 1:
        text += "E" + std::to_string(static_cast<int>(rng() % 20) - 10);
        break;
      default:
        break;
    }
    const bool mmToMil = i % 2 == 0;
    NumberText ours;
    const bool ok = TryConvertText(mmToMil ? kMmToMil : kMilToMm, text, '.', ours);
    // This view points into ours, which therefore has to live until the failure message has been
    // built.
    const std::string_view shown = ok ? ours.View() : kFailureText;
    std::string expected;
    if (!testing::ReferenceConvertText(mmToMil, text, '.', expected)) expected = kFailureText;
    bool same = shown == expected;
#if DUNMERE_HAVE_X87
    std::string unit;
    if (!x87::ConvertText(mmToMil, text, '.', unit)) unit = kFailureText;
    same = same && shown == unit;
#endif
    const std::size_t e = expected.find('E');
    // The classes are taken from the reference text, so the coverage does not depend on the code
    // under test. "false input" has no capital E and never counts as scientific. The npos test has
    // to come before atoi, which reads the exponent just after the E; -308 is the decade in which
    // the normal Doubles end.
    run.Ran({expected == kFailureText,
             e != std::string::npos && std::atoi(expected.c_str() + e + 1) < -307,
             e != std::string::npos, !mmToMil});
    // If the message shows two equal texts, the x87 unit is the one that differed.
    if (!same && run.Mismatch()) {
      ADD_FAILURE() << (mmToMil ? "mm2mil " : "mil2mm ") << text << ": ours " << shown
                    << ", exact steps " << expected;
    }
  }
}

}  // namespace
}  // namespace dunmere
