// The word-at-a-time digit reading and writing against the C library: a
// sample of every 9973rd value in the suite, every value in a long run
// (DUNMERE_DIFFERENTIAL_CASES set).
#include "digit_words.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_count.h"

namespace dunmere {
namespace {

constexpr std::uint32_t kEightDigitValues = 100'000'000;

// The word of `length` characters, first one in the lowest byte, on any host.
std::uint64_t Word(const char* text, int length) {
  std::uint64_t word = 0;
  for (int i = length - 1; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(text[i]);
  return word;
}

// The values of a check: every one in a long run, else every 9973rd and the largest.
std::vector<std::uint32_t> EightDigitSample() {
  std::vector<std::uint32_t> values;
  const std::uint32_t stride = testing::LongRun() ? 1 : 9973;
  for (std::uint32_t value = 0; value < kEightDigitValues; value += stride) values.push_back(value);
  if (values.back() != kEightDigitValues - 1) values.push_back(kEightDigitValues - 1);
  return values;
}

TEST(DigitWords, EightDigitValuesAreTheDigitsSnprintfWrites) {
  long mismatches = 0;
  for (const std::uint32_t value : EightDigitSample()) {
    char text[16];
    std::snprintf(text, sizeof text, "%08u", static_cast<unsigned>(value));
    if ((EightDigitValues(value) | 0x30303030'30303030) != Word(text, 8) && ++mismatches <= 10) {
      ADD_FAILURE() << value;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(DigitWords, EightAndFourDigitsReadAsStrtoulReadsThem) {
  long mismatches = 0;
  for (const std::uint32_t value : EightDigitSample()) {
    char text[16];
    std::snprintf(text, sizeof text, "%08u", static_cast<unsigned>(value));
    const std::uint64_t chunk = Word(text, 8);
    if ((!AreEightDigits(chunk) || EightDigitsValue(chunk) != std::strtoul(text, nullptr, 10)) &&
        ++mismatches <= 10) {
      ADD_FAILURE() << text;
    }
  }
  for (std::uint32_t value = 0; value < 10000; ++value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(value));
    const auto chunk = static_cast<std::uint32_t>(Word(text, 4));
    EXPECT_TRUE(AreFourDigits(chunk)) << text;
    EXPECT_EQ(FourDigitsValue(chunk), value) << text;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(DigitWords, AnyByteThatIsNoDigitIsSeenInEveryPlace) {
  for (int place = 0; place < 8; ++place) {
    for (int byte = 0; byte < 256; ++byte) {
      char text[8];
      std::memset(text, '5', sizeof text);
      text[place] = static_cast<char>(byte);
      const bool digit = byte >= '0' && byte <= '9';
      EXPECT_EQ(AreEightDigits(Word(text, 8)), digit) << place << " " << byte;
      if (place < 4) {
        EXPECT_EQ(AreFourDigits(static_cast<std::uint32_t>(Word(text, 4))), digit);
      }
    }
  }
}

}  // namespace
}  // namespace dunmere
