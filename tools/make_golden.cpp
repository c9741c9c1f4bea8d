// Writes candidate rows for the golden file of whole conversions: inputs of
// every shape, each with the text that the x87 unit's pipeline shows for it.
// Run on x86-64 Linux. The golden file keeps those rows that some wrong
// engine gets wrong (tools/mutants.py --select-golden), and every build,
// native or cross, must then reproduce it:
//
//   build/bin/make_golden 40 > candidates
//   tools/mutants.py --select-golden candidates > tests/data/conversions.golden
//
// One line a case: direction, separator, input text, output text, separated
// by tabs. The inputs hold no tab and no line end. The argument scales how
// many inputs of each shape are made (default 1).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "commands.h"
#include "support/x87_number_text.h"

#if DUNMERE_HAVE_X87

namespace {

class Inputs {
 public:
  std::vector<std::string> Make(int scale) {
    for (int i = 0; i < 3000 * scale; ++i) Add(ShortNumber());
    for (int i = 0; i < 1500 * scale; ++i) Add(LongDigits());
    for (int i = 0; i < 1500 * scale; ++i) Add(RangeEdge());
    for (int i = 0; i < 1000 * scale; ++i) Add(Subnormal());
    for (int i = 0; i < 2500 * scale; ++i) Add(HalfwayResult(false));
    for (int i = 0; i < 1000 * scale; ++i) Add(HalfwayResult(true));
    for (int i = 0; i < 1500 * scale; ++i) Add(RandomDouble());
    for (int i = 0; i < 800 * scale; ++i) Add(Invalid());
    for (int i = 0; i < 20 * scale; ++i) Add(ScaleOfZero());
    for (int i = 0; i < 5 * scale; ++i) Add(OverflowWhileReading());
    for (int i = 0; i < 20 * scale; ++i) Add(TieAtTheStore());
    for (int i = 0; i < 500 * scale; ++i) Add(NearADoubleMidpoint());
    for (int i = 0; i < 5 * scale; ++i) Add(ZeroScaleOfALargeValue());
    // Around the largest Double: its midpoint with 2^1024 rounds up and
    // overflows, the value below it stores as the largest Double.
    for (const char* text :
         {"1.797693134862315807937289714053E308", "1.797693134862315807937289714054E308",
          "1.797693134862315807937290E308", "1.7976931348623158E308", "1.7976931348623157E308",
          "1.79769313486231581E308", "4.566140562550281908169238E306",
          "4.566140562550281908169237E306"}) {
      Add(text);
    }
    for (const char* text : {"", " ", ".", "-0", "25.4", "1000", "39.37", "0.0254", "1E308",
                             "1.7976931348623157E308", "4.9E-324", "2.4703282292062327E-324",
                             "1E-400", "1E4933", "1E-5000", "  12  ", "+.5E+3"}) {
      Add(text);
    }
    return texts_;
  }

 private:
  void Add(std::string text) { texts_.push_back(std::move(text)); }
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  std::string Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + Uniform(0, 9));
    return digits;
  }
  std::string Sign() { return Uniform(0, 5) == 0 ? "-" : Uniform(0, 9) == 0 ? "+" : ""; }
  std::string WithPoint(std::string digits) {
    const int point = Uniform(0, static_cast<int>(digits.size()));
    if (point < static_cast<int>(digits.size())) digits.insert(point, ".");
    return digits;
  }

  // What a user types: a few digits, perhaps a fraction, perhaps an exponent.
  std::string ShortNumber() {
    std::string text = Sign();
    text += WithPoint(Digits(Uniform(1, 7)));
    if (Uniform(0, 7) == 0) {
      text += Uniform(0, 1) ? 'E' : 'e';
      text += Sign();
      text += Digits(Uniform(1, 2));
    }
    return text;
  }
  // Past the 19 digits that a machine integer holds, where every digit costs roundings.
  std::string LongDigits() { return Sign() + WithPoint(Digits(Uniform(15, 45))); }
  // Exponents at the edges of the Double and extended ranges.
  std::string RangeEdge() {
    static constexpr int kEdges[] = {306,  308,  309,  -306,  -308,  -320,  -324, -325,
                                     4931, 4932, 4933, -4950, -4951, -4952, 5000};
    const int edge = kEdges[Uniform(0, std::size(kEdges) - 1)];
    return Sign() + Digits(1) + "." + Digits(Uniform(0, 17)) + "E" +
           std::to_string(edge + Uniform(-2, 2));
  }
  std::string Subnormal() {
    return Sign() + Digits(1) + "." + Digits(Uniform(0, 17)) + "E" +
           std::to_string(Uniform(-323, -308));
  }
  // An mm input whose mil result lies on or beside a half in the 16th
  // digit: result × 0.0254, written exactly. With `carry`, the 15 digits
  // are nines, so that rounding up reaches the next power of ten.
  std::string HalfwayResult(bool carry) {
    std::string result = carry ? std::string(15, '9') : std::to_string(Uniform(1, 9)) + Digits(14);
    result += Uniform(0, 2) == 0 ? std::to_string(Uniform(4, 6)) + Digits(Uniform(0, 3)) : "5";
    // result × 254, digit by digit
    std::string product(result.size() + 3, '0');
    int carryDigit = 0;
    for (int i = static_cast<int>(result.size()) - 1, j = static_cast<int>(product.size()) - 1;
         j >= 0; --i, --j) {
      const int value = (i >= 0 ? (result[i] - '0') * 254 : 0) + carryDigit;
      product[j] = static_cast<char>('0' + value % 10);
      carryDigit = value / 10;
    }
    // The digits of the product, moved by the place of the result's point
    // and the 10^−4 of 0.0254.
    const int exponent = Uniform(-20, 20) - static_cast<int>(result.size()) + 1 - 4;
    return Sign() + product + "E" + std::to_string(exponent);
  }
  std::string RandomDouble() {
    const double value = dunmere::BitCast<double>(rng_() & ~(std::uint64_t{0x7FF} << 52 & rng_()));
    if (!std::isfinite(value)) return "0";
    char text[40];
    std::snprintf(text, sizeof text, Uniform(0, 1) ? "%.17g" : "%.15g", value);
    return text;
  }
  // A decimal scale at or below −5120, where the value read is zero whatever
  // the digits: the exponent's −4999 less the digits after the separator.
  std::string ScaleOfZero() {
    return Sign() + Digits(Uniform(1, 3)) + "." + Digits(Uniform(100, 200)) + "E-4999";
  }
  // More digits than the extended range holds, brought back by the exponent:
  // the accumulation overflows on the way and the text is no number.
  std::string OverflowWhileReading() {
    return Digits(1 == Uniform(1, 2) ? 1 : 2) + std::string(Uniform(4931, 4934), '0') + "E-4000";
  }
  // An mm input whose mil value lies exactly halfway between two Doubles in
  // extended precision, so that the store's ties-to-even rule decides the
  // result: found by search on the unit. (A mil input that does so for mm
  // was not found in millions of tries.)
  std::string TieAtTheStore() {
    const long double k = dunmere::x87::ToLongDouble(dunmere::K);
    for (;;) {
      const std::string text =
          Digits(1) + "." + Digits(Uniform(5, 14)) + "E" + std::to_string(Uniform(-300, 300));
      dunmere::Extended read;
      if (!dunmere::x87::Parse(text, '.', read)) continue;
      volatile double x = static_cast<double>(dunmere::x87::ToLongDouble(read));
      volatile long double step = x / k;
      volatile long double result = step * 100;
      const dunmere::Extended value = dunmere::x87::FromLongDouble(result);
      if ((value.Significand() & 0x7FF) == 0x400) return text;
    }
  }
  // Many digits close to the midpoint between two neighbouring Doubles:
  // whether the value read lies above or below it decides the Double stored,
  // so the rounding of every digit's step shows.
  std::string NearADoubleMidpoint() {
    const double low = std::ldexp(static_cast<double>((rng_() >> 11) | (std::uint64_t{1} << 52)),
                                  Uniform(-100, 100) - 52);
    const long double midpoint =
        (static_cast<long double>(low) + static_cast<long double>(std::nextafter(low, 1e300))) / 2;
    char text[80];
    std::snprintf(text, sizeof text, "%.*Le", Uniform(20, 40), midpoint);
    return text;
  }
  // A scale of exactly −5120 (5120 digits after the separator) on a value
  // large enough that a scaling would leave it in the Double range: it is
  // zero all the same.
  std::string ZeroScaleOfALargeValue() {
    const int zeros = Uniform(150, 250);
    return "0." + std::string(zeros, '0') + std::to_string(Uniform(1, 9)) +
           Digits(5120 - zeros - 1);
  }
  std::string Invalid() {
    static const char* const kTexts[] = {
        "abc",   "1..2", "1.2.3", "--1",   "+-1", "1 2", "1e5e5", "E5", "e",     "0x10",
        "1,5,0", "inf",  "nan",   "1_000", "- 1", "12a", "1e+-3", ",",  "1 000", "\xC2\xB5m"};
    std::string text = kTexts[Uniform(0, std::size(kTexts) - 1)];
    if (Uniform(0, 1)) text = Digits(Uniform(1, 3)) + text;
    return text;
  }

  std::mt19937_64 rng_{0x60D1E5};
  std::vector<std::string> texts_;
};

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
  if (scale < 1) {
    std::fputs("usage: make_golden [SCALE]\n", stderr);
    return 2;
  }
  for (const std::string& typed : Inputs().Make(scale)) {
    for (const char separator : {'.', ','}) {
      std::string text = typed;
      if (separator == ',') {
        for (char& c : text) c = c == '.' ? ',' : c;
      }
      for (const bool mmToMil : {true, false}) {
        std::string shown;
        if (!dunmere::x87::ConvertText(mmToMil, text, separator, shown)) shown = "false input";
        std::printf("%s\t%c\t%s\t%s\n", mmToMil ? "mm2mil" : "mil2mm", separator, text.c_str(),
                    shown.c_str());
      }
    }
  }
  return std::ferror(stdout) || std::fflush(stdout) != 0 ? 1 : 0;
}

#else

int main() {
  std::fputs("make_golden: the golden file is made with the x87 unit, on x86-64 Linux\n", stderr);
  return 1;
}

#endif
