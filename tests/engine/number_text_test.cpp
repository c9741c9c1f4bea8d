/*
 * Checks both directions between text and number: the power-of-ten tables and the scaling built on
 * them, the parse of a decimal text into an Extended, and the format of a Double as text of up to
 * fifteen digits. Tables of known cases come first; random texts and bit patterns with fixed seeds
 * then go through reference versions of the same steps and, where built in, through the x87 unit.
 * The decimal separator is either passed as an argument or read from a process-wide setting, which
 * the tests that touch it guard with a ScopedSeparator.
 */
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "format.h"
#include "number_format.h"
#include "parse.h"
#include "pow10.h"
#include "support/big.h"
#include "support/case_count.h"
#include "support/number_text_steps.h"
#include "support/printers.h"
#include "support/scoped_separator.h"
#include "support/x87_number_text.h"

namespace dunmere {
namespace {

using testing::BigUint;
using testing::NearestExtended;
using testing::ScopedSeparator;

// The neighbours of a positive normal Extended, one unit in the last place away.
Extended NextUp(Extended x) {
  // A significand of all ones has no successor with the same exponent: the next value is the next
  // power of two, 1 << 63 with the exponent one higher.
  return x.Significand() == ~std::uint64_t{0}
             ? Extended::FromSignificand(std::uint64_t{1} << 63, x.Exponent() + 1)
             : Extended::FromSignificand(x.Significand() + 1, x.Exponent());
}
Extended NextDown(Extended x) {
  // At a power of two the neighbour below has the smaller exponent and all bits set, half as far
  // away as the neighbour above. Below 1 comes ~0 with exponent −1.
  return x.Significand() == std::uint64_t{1} << 63
             ? Extended::FromSignificand(~std::uint64_t{0}, x.Exponent() - 1)
             : Extended::FromSignificand(x.Significand() - 1, x.Exponent());
}

// The tables step by 1, 32 and 512, so one entry of each reaches any exponent from 0 to 5119: 4933
// is 5 + 10 × 32 + 9 × 512.
TEST(PowerTables, EveryEntryIsTheNearestExtendedToItsExactPower) {
  for (int k = 0; k < 32; ++k)
    EXPECT_TRUE(Pow10Table[k].Identical(NearestExtended("1", k))) << "1e" << k;
  for (int k = 0; k < 16; ++k)
    EXPECT_TRUE(Pow10Table32[k].Identical(NearestExtended("1", 32 * k))) << "1e" << 32 * k;
  for (int k = 0; k < 10; ++k)
    EXPECT_TRUE(Pow10Table512[k].Identical(NearestExtended("1", 512 * k))) << "1e" << 512 * k;
  // 10^k is exact in 64 bits up to k = 27 (5^27 < 2^64 < 5^28); from 10^28 on it is rounded.
  for (int k = 0; k < 32; ++k) {
    // significand × 2^(e − 63) against 10^k, both sides made whole numbers.
    const int shift = Pow10Table[k].Exponent() - 63;
    const BigUint significand(Pow10Table[k].Significand());
    // The power of two goes to whichever side keeps both whole. For k = 0 the significand is 2^63
    // and shift is −63, so 2^63 is compared with 1 << 63.
    const bool exact = shift >= 0 ? significand << shift == BigUint::Power(10, k)
                                  : significand == BigUint::Power(10, k) << -shift;
    // Tested in both directions: entries up to 10^27 must be exact, and those from 10^28 on must
    // not be.
    EXPECT_EQ(exact, k <= 27) << "1e" << k;
  }
}

TEST(ScaleByPowerOfTen, SmallestFactorFirstEachStepRounded) {
  FpFlags flags;
  const Extended one = Extended::FromInteger(1);
  // 1E-39 is 1 ÷ 10^7 ÷ 10^32: two roundings, one unit below the nearest value.
  EXPECT_TRUE(ScaleByPowerOfTen(one, -39, flags).Identical(NextDown(NearestExtended("1", -39))));
  // At −5120 the result is zero; the tables end at 10^5119, and one divided by that much lies far
  // below the smallest subnormal anyway.
  EXPECT_TRUE(ScaleByPowerOfTen(one, -5120, flags).Identical(Extended()));
  EXPECT_TRUE(
      ScaleByPowerOfTen(Extended::FromInteger(7), 0, flags).Identical(Extended::FromInteger(7)));
  // Has to come before the next call, which gets the same flags and is meant to overflow: 10^4933
  // lies above the largest value, about 1.19 × 10^4932.
  EXPECT_FALSE(flags.overflow);
  ScaleByPowerOfTen(one, 4933, flags);
  EXPECT_TRUE(flags.overflow);
}

struct ParseCase {
  std::string text;
  Extended expected;
};

// Cuts long texts at 40 characters, as some cases have thousands of zeros and would flood the test
// output.
void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << '"' << (c.text.size() > 40 ? c.text.substr(0, 40) + "…" : c.text) << '"';
}

// The text fed to a reader in pieces of `size` bytes, as a stream brings it.
bool ParseInPieces(std::string_view text, char separator, std::size_t size, Extended& value) {
  // The reader carries its state from one Feed to the next, and Finish gives the verdict on the
  // whole text. size must be at least 1, or the loop would not move on; the last piece may be
  // shorter, and an empty text goes straight to Finish.
  DecimalTextReader reader(separator);
  for (std::size_t i = 0; i < text.size(); i += size) reader.Feed(text.substr(i, size));
  return reader.Finish(value);
}

class ParseNumbers : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumbers, GivesItsExtendedValue) {
  Extended value;
  // An assertion and not an expectation, because the value is compared and printed below and used
  // as the reference for the pieces.
  ASSERT_TRUE(TryParseDecimalText(GetParam().text, '.', value));
  EXPECT_TRUE(value.Identical(GetParam().expected)) << ::testing::PrintToString(value);
  // Read in pieces, however small, the text gives the same bits.
  for (const std::size_t size : {1, 3, 7, 9}) {
    Extended pieces;
    ASSERT_TRUE(ParseInPieces(GetParam().text, '.', size, pieces)) << size;
    EXPECT_TRUE(pieces.Identical(value)) << "pieces of " << size;
  }
}

// Two constants, since the sign of a zero counts: "-0" and "-." must give −0, while "." and ".E5"
// give +0.
const Extended kZero, kMinusZero = -Extended();

// A separator without digits reads as zero, and an exponent mark without digits as exponent 0, so
// "1E-" is 1. 1E-4951 is less than half of the smallest subnormal, 2^−16445, and rounds to zero.
// The last case has 188 + 1 + 4931 = 5120 digits after the point, so its scale is −5120 and it
// reads as zero, although the number written is 10^−189.
INSTANTIATE_TEST_SUITE_P(
    FullStop, ParseNumbers,
    ::testing::Values(
        ParseCase{"25.4", Extended::FromSignificand(0xCB33333333333333, 4)},
        ParseCase{"0.1", NearestExtended("1", -1)}, ParseCase{"2.54", NearestExtended("254", -2)},
        ParseCase{"0.0254", NearestExtended("254", -4)}, ParseCase{"1", Extended::FromInteger(1)},
        ParseCase{"10", Extended::FromInteger(10)},
        ParseCase{"00012.500", NearestExtended("125", -1)},
        ParseCase{"1.5E+003", Extended::FromInteger(1500)},
        ParseCase{"1e5", Extended::FromInteger(100000)},
        ParseCase{"1E+05", Extended::FromInteger(100000)},
        ParseCase{"5.", Extended::FromInteger(5)}, ParseCase{".5", NearestExtended("5", -1)},
        ParseCase{"-.5", NearestExtended("5", -1, true)}, ParseCase{".", kZero},
        ParseCase{".E5", kZero}, ParseCase{"0E4999", kZero}, ParseCase{"-0", kMinusZero},
        ParseCase{"-.", kMinusZero}, ParseCase{"-0E5", kMinusZero},
        ParseCase{"+7", Extended::FromInteger(7)}, ParseCase{"  12   ", Extended::FromInteger(12)},
        ParseCase{"1E", Extended::FromInteger(1)}, ParseCase{"1e+", Extended::FromInteger(1)},
        ParseCase{"1E-", Extended::FromInteger(1)},
        // Ties to even: 2^64 + 1 lies halfway between 2^64 and 2^64 + 2.
        ParseCase{"18446744073709551617", Extended::FromSignificand(std::uint64_t{1} << 63, 64)},
        ParseCase{"99999999999999999999", NearestExtended("1", 20)},
        // Past 2^64 every digit costs two roundings.
        ParseCase{"123456789012345678901", NextDown(NearestExtended("123456789012345678901", 0))},
        ParseCase{"39.37007874015748031496",
                  NextUp(NearestExtended("3937007874015748031496", -20))},
        ParseCase{"1E-39", Extended::FromSignificand(0xAE397D8AA96C1B77, -130)},
        ParseCase{"0." + std::string(38, '0') + "1",
                  Extended::FromSignificand(0xAE397D8AA96C1B77, -130)},
        ParseCase{"1E-40", NearestExtended("1", -40)},
        ParseCase{"1E-396", NextUp(NearestExtended("1", -396))},
        ParseCase{"1E4932", NearestExtended("1", 4932)},
        ParseCase{"1E-4940", NearestExtended("1", -4940)}, ParseCase{"1E-4951", kZero},
        ParseCase{"1E-4999", kZero},
        ParseCase{"0." + std::string(188, '0') + "1" + std::string(4931, '0'), kZero}));

TEST(ParseRange, OverflowOnTheWayFailsEvenWhenTheScaleWouldBringItBack) {
  Extended value;
  // 10^4932 still fits while the digits are read; the exponent then brings it down to 10^932.
  ASSERT_TRUE(TryParseDecimalText("1" + std::string(4932, '0') + "E-4000", '.', value));
  // Thousands of rounded digit steps leave it near, not nearest to, 10^932.
  const Extended nearest = NearestExtended("1", 932);
  EXPECT_EQ(value.Exponent(), nearest.Exponent());
  // One unsigned comparison for both sides: a difference of −3 gives 997 and passes, while −1500
  // wraps round to a huge number and fails. Allowed are differences from −1000 to 999 units in the
  // last place.
  EXPECT_LT(value.Significand() - nearest.Significand() + 1000, 2000u);
  // One zero more makes 10^4933, which overflows during the digits, before the exponent is
  // applied.
  EXPECT_FALSE(TryParseDecimalText("1" + std::string(4933, '0') + "E-4000", '.', value));
}

TEST(ParseSeparator, CommaReadsOnlyTheComma) {
  const struct {
    const char* text;
    double expected;
  } numbers[] = {{"2,5", 2.5}, {"1,000", 1.0}, {",5", 0.5}, {"5,", 5.0}};
  // With the comma as separator "1,000" is one and three decimal places, not a thousand.
  for (const auto& c : numbers) {
    Extended value;
    ASSERT_TRUE(TryParseDecimalText(c.text, ',', value)) << c.text;
    EXPECT_TRUE(value.Identical(Extended::FromDouble(c.expected))) << c.text;
  }
  Extended value;
  EXPECT_FALSE(TryParseDecimalText("2.5", ',', value));
}

TEST(ParseInvalid, TextsThatAreNoNumbers) {
  // Exponents of 5000 and beyond are refused whatever the digits are, so 0E5000 fails where 0E4999
  // is zero; 1E4933 and 1E4999 fail because the value overflows. The byte A0 is a literal of its
  // own, as the hex escape would otherwise swallow the 5 after it. The last text is built with its
  // length, which keeps the zero byte in it.
  const std::string texts[] = {"",
                               "   ",
                               "+",
                               "-",
                               "E5",
                               "1,5",
                               "1,000",
                               "1 2",
                               "- 5",
                               "+-5",
                               "1 E5",
                               "1E 5",
                               "1E--5",
                               "\t5",
                               "5\t",
                               "0x10",
                               "1.2.3",
                               "INF",
                               "NAN",
                               "1E5000",
                               "0E5000",
                               "1E-5000",
                               "1E00005000",
                               "1E4933",
                               "1E4999",
                               "1E0004999",
                               "\xA0"
                               "5",
                               "5\n",
                               "1" + std::string(4933, '0') + "E-4000",
                               std::string("5\0", 2)};
  for (const auto& text : texts) {
    Extended value;
    EXPECT_FALSE(TryParseDecimalText(text, '.', value)) << '"' << text << '"';
    // Byte by byte, an error early in the text has to last through the later calls of Feed until
    // Finish.
    EXPECT_FALSE(ParseInPieces(text, '.', 1, value)) << '"' << text << "\" byte by byte";
  }
}

TEST(ParseInvalid, ThrowingFormNamesTheWholeText) {
  // ParseDecimalText takes no separator and so depends on the process-wide setting; with a comma
  // there, the text below would be a valid number.
  const ScopedSeparator fullStop('.');
  try {
    ParseDecimalText(" 1,5 ");
    FAIL() << "no exception";
  } catch (const EConvertError& error) {
    // The message quotes the text as it was given, outer spaces included.
    EXPECT_STREQ(error.what(), "' 1,5 ' is not a valid floating point value");
  }
  EXPECT_TRUE(ParseDecimalText("25.4").Identical(Extended::FromSignificand(0xCB33333333333333, 4)));
}

// Only a single byte that cannot be mistaken for another part of a number is taken over. Digits,
// signs, the space, E, e and the zero byte give the full stop, and so does anything longer than
// one byte, such as the two bytes D9 AB.
TEST(NumberFormatSettings, ReportedSeparatorOrTheFullStop) {
  const struct {
    std::string_view reported;
    // A view with an explicit length is what lets one row hold a single zero byte, which a plain
    // literal would turn into an empty text.
    char expected;
  } cases[] = {{",", ','},        {".", '.'}, {"", '.'},  {",,", '.'},
               {"\xD9\xAB", '.'}, {" ", '.'}, {"7", '.'}, {std::string_view("\0", 1), '.'},
               {"'", '\''},       {"+", '.'}, {"-", '.'}, {"E", '.'},
               {"e", '.'}};
  for (const auto& c : cases) {
    // LoadNumberFormatSettings writes to the process-wide setting, so each row works under its own
    // guard.
    const ScopedSeparator restore('.');
    LoadNumberFormatSettings(c.reported);
    EXPECT_EQ(NumberFormatSettings.DecimalChar, c.expected) << '"' << c.reported << '"';
  }
}

double Nearest(const char* decimal) { return std::strtod(decimal, nullptr); }

struct FormatCase {
  double value;
  const char* text;
};

// Fifteen digits at most, a half going away from zero, trailing zeros dropped:
// 2.2250738585072014E-308 rounds to 2.22507385850720 and loses its last 0. The form is chosen
// after the rounding, so 999999999999999.5 carries to 10^15 and appears as 1E15, and
// 0.000099999999999999995 becomes 0.0001 and stays positional. The sign of −0.0 is not shown.
TEST(FormatNumberText, KnownTexts) {
  constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
  const FormatCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {Nearest("39.37007874015748"), "39.3700787401575"},
      {Nearest("0.254"), "0.254"},
      {1000, "1000"},
      {-1.5, "-1.5"},
      {0.5, "0.5"},
      {Nearest("0.0001"), "0.0001"},
      {Nearest("0.00001"), "1E-5"},
      {Nearest("-0.00001"), "-1E-5"},
      {Nearest("0.00012345"), "0.00012345"},
      {Nearest("0.000123456789012345"), "0.000123456789012345"},
      {Nearest("0.000099999999999999995"), "0.0001"},
      {1e14, "100000000000000"},
      {123456789012345, "123456789012345"},
      {12345678901234.5, "12345678901234.5"},
      {123456789012344.5, "123456789012345"},  // digits 16 to 18 are 500: up, not to even
      {123456789012345.5, "123456789012346"},
      {999999999999999, "999999999999999"},
      {999999999999999.5, "1E15"},
      {1234567890123456, "1.23456789012346E15"},
      {1e15, "1E15"},
      {1e16, "1E16"},
      {9.9999999999999982236431605997495353221893310546875, "10"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {Nearest("25.4"), "25.4"},
      // Just below a halfway point; the 18-digit figure rounds to it and the text goes up.
      {Nearest("6.823332833661655"), "6.82333283366166"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {std::numeric_limits<double>::min(), "2.2250738585072E-308"},
      {std::numeric_limits<double>::min() - kDenormMin, "2.2250738585072E-308"},
      {kDenormMin, "4.94065645841247E-324"},
      {-kDenormMin, "-4.94065645841247E-324"},
      {Nearest("9.95e-265"), "9.95E-265"},
  };
  for (const auto& c : cases) {
    // A failure prints the bits of the value, which name the Double exactly where a decimal print
    // would round it.
    EXPECT_EQ(FormatNumberText(c.value, '.').View(), c.text)
        << BitCast<std::uint64_t>(c.value);
  }
}

TEST(FormatNumberText, CommaSeparatorAndTheProcessWideSetting) {
  EXPECT_EQ(FormatNumberText(Nearest("0.254"), ',').View(), "0,254");
  EXPECT_EQ(FormatNumberText(1234567890123456, ',').View(), "1,23456789012346E15");
  const ScopedSeparator comma(',');
  // Without a separator argument the text follows the process-wide setting, here the comma set in
  // the line above.
  EXPECT_EQ(FormatNumberText(-2.5), "-2,5");
}

constexpr long kCases = 200000;

// Random texts of every shape: digit strings short and long, exponents over
// the whole range with leading zeros, signs, spaces, and stray characters.
std::string RandomText(std::mt19937_64& rng) {
  // Gives 0 to n − 1, so pick(2) is a coin toss and pick(4) == 0 holds in one case of four.
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
  const auto digits = [&](int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + pick(10));
    return s;
  };
  std::string text(pick(4) == 0 ? pick(3) : 0, ' ');
  if (pick(3) == 0) text += pick(2) ? '-' : '+';
  // 19 digits fit into 64 bits, 20 may not, as 2^64 is about 1.8 × 10^19; the lengths lie on both
  // sides of that step. Length 0 makes texts such as "." or "E5".
  const int lengths[] = {0, 1, 3, 8, 15, 19, 20, 25, 40};
  text += digits(lengths[pick(9)]);
  if (pick(2)) text += '.' + digits(lengths[pick(9)]);
  if (pick(2)) {
    text += pick(2) ? 'E' : 'e';
    if (pick(2)) text += pick(2) ? '-' : '+';
    text += std::string(pick(5) == 0 ? pick(4) : 0, '0');
    // First a bound is picked, then a number below it, so small exponents are as well covered as
    // large ones. The bound 6000 also brings exponents of 5000 and more, which the parse refuses.
    const int magnitudes[] = {1, 10, 40, 330, 5000, 6000};
    text += std::to_string(pick(magnitudes[pick(6)]));
  }
  text += std::string(pick(4) == 0 ? pick(3) : 0, ' ');
  // One text in twenty gets one character replaced by one of these eight, which may break it or
  // leave another valid number.
  if (pick(20) == 0 && !text.empty()) text[rng() % text.size()] = "x,. E+-\t"[pick(8)];
  return text;
}

std::string Describe(bool ok, const Extended& value) {
  return ok ? ::testing::PrintToString(value) : "invalid";
}

// The edge classes of a parse: more digits than a machine integer holds,
// a scale at or below 10^−5120 (the value read is zero), an overflow while
// the digits are read or while they are scaled, a subnormal value.
TEST(NumberTextVersusReferences, ParseMatchesTheReferencesBitForBit) {
  // The sequence of texts depends on each draw in RandomText; an added or removed draw there
  // changes the texts that follow.
  std::mt19937_64 rng(0x5EED0300);
  testing::Differential run(kCases, {{"accepted", 0.25},
                                     {"more than 19 digits", 0.05},
                                     {"scale at or below -5120", 0.001},
                                     {"overflow while scaling", 0.005},
                                     {"overflow while reading digits", 0.0005},
                                     {"subnormal", 0.005}});
  for (long i = 0; i < run.Planned(); ++i) {
    std::string text = RandomText(rng);
    // One text in a thousand: digits enough to overflow while they are
    // read; one in a hundred: a value below the normal range.
    if (i % 1000 == 0) text = std::string(4933 + rng() % 20, '9') + ".5";
    // The remainder 50 never meets a multiple of 1000, so this does not overwrite the overflow
    // texts made above.
    if (i % 100 == 50)
      text = std::to_string(rng() % 100000) + "E-" + std::to_string(4936 + rng() % 25);
    Extended ours, expected;
    const bool ok = TryParseDecimalText(text, '.', ours);
    const bool expectedOk = testing::ReferenceParse(text, '.', expected);
    // The values are compared only if the text was accepted; for a refused text the agreement on
    // refusing it is enough.
    bool same = ok == expectedOk && (!ok || ours.Identical(expected));
    std::string x87Text;
#if DUNMERE_HAVE_X87
    Extended unit;
    const bool unitOk = x87::Parse(text, '.', unit);
    same = same && ok == unitOk && (!ok || ours.Identical(unit));
    x87Text = ", x87 " + Describe(unitOk, unit);
#endif
    // The classes are worked out from the text itself and not from the parser under test.
    // "12.5E-0040" gives the exponent −40 and three digits; without an exponent mark, substr takes
    // the whole text. An exponent mark with nothing behind it gives 0 from strtol.
    const std::size_t exponentAt = text.find_first_of("eE");
    const long exponent = exponentAt == std::string::npos
                              ? 0
                              : std::strtol(text.c_str() + exponentAt + 1, nullptr, 10);
    std::size_t digitCount = 0;
    for (const char c : text.substr(0, exponentAt)) digitCount += c >= '0' && c <= '9';
    // If both refuse a text made up of number characters alone, it counts as a possible range
    // failure; a stray letter, comma or tab does not.
    const bool syntax =
        ok || expectedOk || text.find_first_not_of(" +-.0123456789eE") == std::string::npos;
    run.Ran({expectedOk, expectedOk && digitCount > 19, syntax && exponent <= -5120,
             !expectedOk && syntax && exponent > 4900, !expectedOk && digitCount > 4900,
             expectedOk && expected.BiasedExponent() == 0 && !expected.IsZero()});
    if (!same && run.Mismatch()) {
      ADD_FAILURE() << '"' << text << "\": ours " << Describe(ok, ours) << ", exact steps "
                    << Describe(expectedOk, expected) << x87Text;
    }
  }
}

// The edge classes of a format: subnormal Doubles, texts in the positional
// and the scientific form, a sixteenth digit of exactly one half on the
// figure (rounded up), a carry out of the fifteen nines.
TEST(NumberTextVersusReferences, FormatMatchesTheReferencesTextForText) {
  std::mt19937_64 rng(0x5EED0400);
  testing::Differential run(
      kCases, {{"subnormal", 0.2}, {"positional", 0.02}, {"scientific", 0.3}, {"negative", 0.1}});
  for (long i = 0; i < run.Planned(); ++i) {
    double value;
    switch (i % 4) {
      case 0: {  // any finite bit pattern, subnormals included
        std::uint64_t bits;
        // An exponent field of 0x7FF means infinity or NaN, so such a pattern is drawn again.
        do bits = rng();
        while (((bits >> 52) & 0x7FF) == 0x7FF);
        value = BitCast<double>(bits);
        break;
      }
      case 1:  // subnormal
        // The mask keeps the sign and the 52 fraction bits and clears the exponent field. A
        // quarter of the cases come through here, which carries the share of 0.2 asked for above.
        value = BitCast<double>(rng() & 0x800FFFFFFFFFFFFF);
        break;
      default: {  // near a halfway point between two fifteen-digit texts
        // From 100000000000000 to 999999999999999: always fifteen digits with a first one that is
        // not zero.
        const std::string digits = std::to_string(100000000000000 + rng() % 900000000000000);
        // The added 5 is the sixteenth digit and puts the text halfway, as in
        // 1.234567890123455e-12. In case 3 up to three more digits follow it, for values just
        // above the halfway point. strtod then takes the nearest Double, which can lie on either
        // side.
        const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "5" +
                                 (i % 4 == 2 ? "" : std::to_string(rng() % 1000)) + "e" +
                                 std::to_string(static_cast<int>(rng() % 600) - 300);
        value = std::strtod(text.c_str(), nullptr);
        break;
      }
    }
    // Copied into a string at once, because the view points into a temporary that ends with this
    // statement.
    const std::string ours(FormatNumberText(value, '.').View());
    const std::string expected = testing::ReferenceFormat(value, '.');
    bool same = ours == expected;
    std::string x87Text;
#if DUNMERE_HAVE_X87
    const std::string unit = x87::Format(value, '.');
    same = same && ours == unit;
    x87Text = ", x87 " + unit;
#endif
    const double magnitude = std::fabs(value);
    // The form is judged by the reference text: with an E it is scientific, without one
    // positional.
    run.Ran({magnitude != 0 && magnitude < std::numeric_limits<double>::min(),
             expected.find('E') == std::string::npos, expected.find('E') != std::string::npos,
             value < 0});
    if (!same && run.Mismatch()) {
      ADD_FAILURE() << BitCast<std::uint64_t>(value) << ": ours " << ours << ", exact steps "
                    << expected << x87Text;
    }
  }
}

// The first and last Doubles of every binade: where the magnitude lies
// closest to a power of ten below it, the estimate of the decimal exponent
// is most easily wrong.
TEST(NumberTextVersusReferences, FormatMatchesTheReferencesAtEveryPowerOfTwo) {
  long mismatches = 0, compared = 0;
  // From the smallest subnormal, 2^−1074, to the highest power of two a Double holds, 2^1023.
  for (int e = -1074; e <= 1023; ++e) {
    const double power = std::ldexp(1.0, e);
    // At the bottom the neighbour below is 0. At the top 2 * power is infinity, but nextafter
    // takes only the direction from it and returns the next finite Double.
    for (const double value :
         {power, std::nextafter(power, 0.0), std::nextafter(power, 2 * power)}) {
      if (!std::isfinite(value)) continue;
      ++compared;
      const std::string ours(FormatNumberText(value, '.').View());
      std::string expected = testing::ReferenceFormat(value, '.');
#if DUNMERE_HAVE_X87
      // A second reference that disagrees is added to the expected text, which then cannot equal
      // ours, so the case fails whichever of the two ours matches.
      if (x87::Format(value, '.') != expected)
        expected += " (x87: " + x87::Format(value, '.') + ")";
#endif
      if (ours != expected && ++mismatches <= 10) {
        ADD_FAILURE() << BitCast<std::uint64_t>(value) << ": ours " << ours << ", references "
                      << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // 2098 exponents with three values each, 6294 comparisons; a value skipped as not finite would
  // show up here.
  EXPECT_EQ(compared, 3 * 2098);  // every binade
}

}  // namespace
}  // namespace dunmere
