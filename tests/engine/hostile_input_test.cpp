// Texts no one should type, but someone will paste: every one ends in a
// number or in "false input", in one pass and without allocating.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "commands.h"
#include "parse.h"
#include "support/printers.h"

// Counts the allocations of this test program, to show that parsing makes none.
// (GCC takes the malloc/free pairs below for mismatched ones; they are not.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace dunmere {
namespace {

bool Parses(const std::string& text, Extended* value = nullptr) {
  Extended result;
  const bool ok = TryParseDecimalText(text, '.', result);
  if (value != nullptr) *value = result;
  return ok;
}

TEST(HostileInput, TenMillionCharacters) {
  const std::size_t tenMillion = 10'000'000;
  EXPECT_FALSE(Parses(std::string(tenMillion, '9')));  // overflows long before the end
  EXPECT_FALSE(Parses(std::string(tenMillion, ' ')));
  Extended value;
  ASSERT_TRUE(Parses(std::string(tenMillion, ' ') + "2.5" + std::string(tenMillion, ' '), &value));
  EXPECT_TRUE(value.Identical(Extended::FromDouble(2.5)));
  ASSERT_TRUE(Parses("0." + std::string(tenMillion, '0') + "1", &value));
  EXPECT_TRUE(value.Identical(Extended()));
  ASSERT_TRUE(Parses(std::string(tenMillion, '0') + "7", &value));
  EXPECT_TRUE(value.Identical(Extended::FromInteger(7)));
}

TEST(HostileInput, ExponentsOfAMillionDigits) {
  const std::string million(1'000'000, '0');
  Extended value;
  // Leading zeros of the exponent are any number.
  ASSERT_TRUE(Parses("1E" + million + "5", &value));
  EXPECT_TRUE(value.Identical(Extended::FromInteger(100000)));
  EXPECT_FALSE(Parses("1E" + std::string(1'000'000, '9')));
  EXPECT_FALSE(Parses("1E-" + std::string(1'000'000, '1')));
}

TEST(HostileInput, EveryByteAloneAndInsideANumber) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool digit = c >= '0' && c <= '9';
    const bool exponent = c == 'E' || c == 'e';
    SCOPED_TRACE(b);
    EXPECT_EQ(Parses(std::string(1, c)), digit || c == '.');
    EXPECT_EQ(Parses(std::string(1, c) + "5"),
              digit || c == '.' || c == '+' || c == '-' || c == ' ');
    EXPECT_EQ(Parses("1" + std::string(1, c) + "5"), digit || c == '.' || exponent);
    EXPECT_EQ(Parses("5" + std::string(1, c)), digit || c == '.' || exponent || c == ' ');
  }
}

TEST(HostileInput, ParsingAllocatesNothing) {
  const std::string texts[] = {"25.4",   "  -1.5e-3  ", std::string(100000, '7'),
                               "1E4932", "1,5",         "x"};
  for (const auto& text : texts) {
    Extended value;
    const long before = g_allocations;
    (void)TryParseDecimalText(text, '.', value);
    EXPECT_EQ(g_allocations - before, 0) << text.substr(0, 20);
  }
}

TEST(HostileInput, CommandsOnHugeTextsLeaveTheOtherConverterAlone) {
  MemoryEditFields fields(std::string(10'000'000, '1'), "x", "1" + std::string(5'000'000, ' '),
                          "y");
  ConvertMillimetresToMils(fields);
  ConvertMilsToMillimetres(fields);
  EXPECT_EQ(fields.Text(EditField::MilResult), "false input");
  EXPECT_EQ(fields.Text(EditField::MillimetreResult), "0.0254");
  EXPECT_EQ(fields.Text(EditField::MillimetreInput).size(), 10'000'000u);
}

}  // namespace
}  // namespace dunmere
