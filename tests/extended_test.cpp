/*
 * Checks the software 80-bit arithmetic of Extended in two ways. Fixed cases come first: operands
 * at ties, overflow, underflow and signed zeros, compared with exact bit patterns. Where
 * DUNMERE_HAVE_X87 is set, seeded generators then feed the same operands to Extended and to the
 * x87 helpers, and the results must agree. Those tests count their mismatches but print only the
 * first ten, so one broken rule does not flood the log. Without the macro a single skipped test
 * stands in for that half.
 */
#include "extended.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "support/big.h"
#include "support/case_count.h"
#include "support/printers.h"
#include "support/random_extended.h"
#include "support/x87.h"

namespace dunmere {
namespace {

using testing::BigUint;
using testing::ExactDecimal;
using testing::ExtendedGenerator;
using testing::NearestExtended;

// FromSignificand(s, e) stands for s × 2^(e − 63), so the top bit of s is the whole part. Here s /
// 2^63 is about 1.27, and exponent 1 doubles it to 2.54.
constexpr Extended kK = Extended::FromSignificand(0xA28F5C28F5C28F5C, 1);

long CaseCount() { return testing::CaseCount(300000); }

TEST(ExtendedKnownValues, ConstantKIsNearestTo254WithItsExactValue) {
  // Little-endian: eight bytes of significand, lowest first, then 0x4000, which is a clear sign
  // bit and the biased exponent 16383 + 1.
  const std::array<std::uint8_t, 10> bytes{0x5C, 0x8F, 0xC2, 0xF5, 0x28,
                                           0x5C, 0x8F, 0xA2, 0x00, 0x40};
  EXPECT_TRUE(Extended::FromBytes(bytes).Identical(kK));
  EXPECT_EQ(kK.Bytes(), bytes);
  EXPECT_TRUE(NearestExtended("254", -2).Identical(kK));
  // About 3.5 × 10^−20 below 2.54, or 0.16 of a unit in the last place (2^−62), so no other
  // Extended is nearer.
  EXPECT_EQ(ExactDecimal(kK), "2.539999999999999999965305530480463858111761510372161865234375");
}

TEST(ExtendedKnownValues, NearestToDecimalNumbers) {
  EXPECT_TRUE(
      NearestExtended("254", -1).Identical(Extended::FromSignificand(0xCB33333333333333, 4)));
  // 0.1 is 1.6 × 2^−4, whose significand repeats the digit C without end; the part cut off is more
  // than half a unit, so the last digit goes up to D.
  EXPECT_TRUE(
      NearestExtended("1", -1).Identical(Extended::FromSignificand(0xCCCCCCCCCCCCCCCD, -4)));
  // 25.4 is one rounded division away from 254.
  FpFlags flags;
  EXPECT_TRUE(Divide(Extended::FromInteger(254), Extended::FromInteger(10), flags)
                  .Identical(NearestExtended("254", -1)));
}

TEST(ExtendedKnownValues, LargestFiniteValueAndOverflowBeyondIt) {
  // The biased exponent 0x7FFE is 16383 and every significand bit is set: 2^16384 − 2^16320, a
  // number of 4933 decimal digits.
  const Extended largest = Extended::FromFields(false, 0x7FFE, ~std::uint64_t{0});
  EXPECT_EQ(ExactDecimal(largest).substr(0, 6), "118973");
  EXPECT_EQ(ExactDecimal(largest).size(), 4933u);

  FpFlags flags;
  // The last place of the largest value is worth 2^16320, so adding 2^16318 is a quarter of a unit
  // and rounds away.
  EXPECT_TRUE(Add(largest, Extended::FromSignificand(std::uint64_t{1} << 63, 16383 - 65), flags)
                  .Identical(largest));
  // Must be read before the next Add, which raises overflow in the same object.
  EXPECT_FALSE(flags.overflow);
  // Half a unit in the last place above the largest value ties to even: up, and out of range.
  EXPECT_TRUE(Add(largest, Extended::FromSignificand(std::uint64_t{1} << 63, 16383 - 64), flags)
                  .Identical(Extended::Infinity(false)));
  EXPECT_TRUE(flags.overflow);
}

TEST(ExtendedKnownValues, GradualUnderflowReachesTheSmallestSubnormal) {
  FpFlags flags;
  const Extended smallest = Extended::FromFields(false, 0, 1);  // 2^−16445
  EXPECT_TRUE(
      Divide(smallest, Extended::FromInteger(2), flags).Identical(Extended()));  // tie to even: 0
  EXPECT_TRUE(Divide(Extended::FromInteger(3).Abs(), Extended::FromInteger(2), flags)
                  .Identical(Extended::FromSignificand(0xC000000000000000, 0)));
  const Extended threeHalvesOfSmallest =
      Multiply(smallest, Extended::FromSignificand(0xC000000000000000, 0), flags);
  EXPECT_TRUE(
      threeHalvesOfSmallest.Identical(Extended::FromFields(false, 0, 2)));  // 1.5 ties up to 2
  EXPECT_FALSE(flags.overflow);
}

TEST(ExtendedKnownValues, StoreToDoubleAtTheBoundaries) {
  // A normal Double keeps 53 of the 64 significand bits, so the low 11 decide the rounding: 0x400
  // of them is exactly half, 0x3FF just less. Below 2^−1022 the spacing stays at 2^−1074, so more
  // bits drop out and 2^−1075 is itself a tie.
  const struct {
    const char* name;
    Extended value;
    bool stores;
    std::uint64_t bits;
  } cases[] = {
      // 2^1024 − 2^970, the midpoint between the largest Double and 2^1024, ties upwards.
      {"midpoint above the largest Double", Extended::FromSignificand(0xFFFFFFFFFFFFFC00, 1023),
       false, 0},
      {"just below that midpoint", Extended::FromSignificand(0xFFFFFFFFFFFFFBFF, 1023), true,
       0x7FEFFFFFFFFFFFFF},
      {"2^−1075 ties to zero", Extended::FromSignificand(std::uint64_t{1} << 63, -1075), true, 0},
      {"just above 2^−1075", Extended::FromSignificand((std::uint64_t{1} << 63) + 1, -1075), true,
       1},
      {"negative, 1.5 × 2^−1074", Extended::FromSignificand(0xC000000000000000, -1074, true), true,
       0x8000000000000002},
      {"rounds up to the smallest normal", Extended::FromSignificand(0xFFFFFFFFFFFFFFFF, -1023),
       true, 0x0010000000000000},
      {"negative zero", -Extended(), true, 0x8000000000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no result here equals: a refused store must leave it untouched.
    double stored = 42.0;
    EXPECT_EQ(TryStoreToDouble(c.value, stored), c.stores);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(stored),
              c.stores ? c.bits : std::bit_cast<std::uint64_t>(42.0));
  }
}

TEST(ExtendedKnownValues, WideningIsExactForEveryKindOfDouble) {
  // The literal 2.54 is already rounded to 53 bits, so it widens to a significand ending in
  // C29000, not to kK. The smallest subnormal Double becomes a normal Extended, whose exponent
  // range reaches far lower.
  const struct {
    double value;
    Extended expected;
  } cases[] = {
      {1.0, Extended::FromSignificand(std::uint64_t{1} << 63, 0)},
      {-0.0, -Extended()},
      {std::numeric_limits<double>::denorm_min(),
       Extended::FromSignificand(std::uint64_t{1} << 63, -1074)},
      {std::numeric_limits<double>::max(), Extended::FromSignificand(0xFFFFFFFFFFFFF800, 1023)},
      {2.54, Extended::FromSignificand(0xA28F5C28F5C29000, 1)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Extended::FromDouble(c.value).Identical(c.expected)) << c.value;
    double back = 0;
    ASSERT_TRUE(TryStoreToDouble(c.expected, back));
    // Compared as bits, because 0.0 == -0.0 would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(c.value));
  }
}

TEST(ExtendedKnownValues, RoundToIntegerTiesToEvenAndKeepsTheSign) {
  // 0.49999999999999994 is the Double just below one half: adding 0.5 in Double arithmetic and
  // truncating would give 1. 4503599627370495.5 is 2^52 − 0.5, a tie that goes up to the even
  // neighbour.
  const struct {
    double value;
    double expected;
  } cases[] = {{0.5, 0.0},
               {1.5, 2.0},
               {2.5, 2.0},
               {-2.5, -2.0},
               {-0.3, -0.0},
               {0.49999999999999994, 0.0},
               {4503599627370495.5, 4503599627370496.0},
               {1e300, 1e300}};
  for (const auto& c : cases) {
    EXPECT_TRUE(
        RoundToInteger(Extended::FromDouble(c.value)).Identical(Extended::FromDouble(c.expected)))
        << c.value;
  }
}

TEST(ExtendedKnownValues, SignedZerosThroughEveryOperation) {
  FpFlags flags;
  const Extended zero, minusZero = -Extended(), one = Extended::FromInteger(1);
  EXPECT_TRUE(Add(minusZero, minusZero, flags).Identical(minusZero));
  EXPECT_TRUE(Add(minusZero, zero, flags).Identical(zero));
  // Exact cancellation gives plus zero when rounding to nearest, whichever operand is negative.
  EXPECT_TRUE(Add(one, -one, flags).Identical(zero));
  EXPECT_TRUE(Multiply(minusZero, one, flags).Identical(minusZero));
  EXPECT_TRUE(Divide(zero, -one, flags).Identical(minusZero));
  EXPECT_FALSE(flags.overflow || flags.invalid || flags.divideByZero);
}

#if DUNMERE_HAVE_X87

// Operands for a binary operation: mostly pairs whose exact result lands on
// the hard spots (ties, underflow, overflow, cancellation), some specials,
// some uniform bit patterns.
enum class Operation { kAdd, kMultiply, kDivide };

// Except for the specials and raw bit patterns, the first operand is drawn freely and the exponent
// of the second is worked out from it, so that the result lands near the target.
std::pair<Extended, Extended> Operands(ExtendedGenerator& gen, Operation operation) {
  const int pick = gen.Uniform(0, 19);
  if (pick == 0) return {gen.Special(), gen.Finite(-16445, 16383)};
  if (pick == 1) return {gen.Finite(-16445, 16383), gen.Special()};
  if (pick <= 4) return {gen.Uniform(), gen.Uniform()};
  int target;  // where the exponent of the result should land
  switch (gen.Uniform(0, 3)) {
    case 0:
      target = gen.Uniform(-16446 - 2, -16382 + 2);
      break;  // subnormal results
    case 1:
      target = gen.Uniform(16383 - 2, 16383 + 1);
      break;  // at the largest finite value
    default:
      target = gen.Uniform(-200, 200);
      break;
  }
  if (operation == Operation::kAdd) {
    // A close exponent makes ties (difference 64), cancellation (0 or 1) and sticky bits.
    const Extended a = gen.Finite(std::max(target - 1, -16445), std::min(target, 16383));
    // With a at exponent 100 and a gap of 64, b starts at 2^36, half of a's last place (2^37): a
    // power of two there is an exact tie, and further bits break it.
    const int e = std::max(a.Exponent() - gen.Uniform(0, 70), -16445);
    return {a, gen.Finite(e, e)};
  }
  const Extended a = gen.Finite(-16445, 16383);
  switch (operation) {
    case Operation::kMultiply: {
      // Exponents add in a product: target 16383 with a at 10000 asks for 6383. With a at −16000
      // it would ask for 32383; the clamp makes that 16383, and the product is then an ordinary
      // one near 2^383.
      const int e = std::clamp(target - a.Exponent(), -16445, 16383);
      return {a, gen.Finite(e, e)};
    }
    default: {
      // Exponents subtract in a quotient: a at 100 and target 90 ask for a divisor at 10.
      const int e = std::clamp(a.Exponent() - target, -16445, 16383);
      return {a, gen.Finite(e, e)};
    }
  }
  return {a, a};
}

struct BinaryCase {
  const char* label;
  const char* name;
  Operation operation;
  Extended (*ours)(Extended, Extended, FpFlags&);
  x87::Outcome (*reference)(Extended, Extended);
};

class ExtendedVersusX87 : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(ExtendedVersusX87, EveryResultAndOverflowFlagMatches) {
  const BinaryCase& op = GetParam();
  // A fixed seed for each operation, so a failing run can be repeated with the same operands.
  ExtendedGenerator gen(0x5EED0000 + static_cast<int>(op.operation));
  long mismatches = 0, overflows = 0, subnormals = 0;
  for (long i = 0, n = CaseCount(); i < n; ++i) {
    const auto [a, b] = Operands(gen, op.operation);
    FpFlags flags;
    const Extended ours = op.ours(a, b, flags);
    const x87::Outcome expected = op.reference(a, b);
    // Counted from the x87 result, so the check on the generator below does not depend on the
    // arithmetic under test.
    overflows += expected.overflow;
    subnormals += expected.value.BiasedExponent() == 0 && !expected.value.IsZero();
    if (!ours.Identical(expected.value) || flags.overflow != expected.overflow) {
      if (++mismatches <= 10) {
        ADD_FAILURE() << ::testing::PrintToString(a) << " " << op.name << " "
                      << ::testing::PrintToString(b) << ": ours " << ::testing::PrintToString(ours)
                      << (flags.overflow ? " (overflow)" : "") << ", x87 "
                      << ::testing::PrintToString(expected.value)
                      << (expected.overflow ? " (overflow)" : "");
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The generator must reach the edges it aims at.
  EXPECT_GT(overflows, CaseCount() / 1000);
  // With 300000 cases, more than 300 are required; below 1000 cases the quotient is 0 and one is
  // still needed.
  EXPECT_GT(subnormals, CaseCount() / 1000);
}

// The label becomes the end of the test's name, where GoogleTest does not accept symbols such as
// "+"; those serve the failure messages only.
INSTANTIATE_TEST_SUITE_P(
    Operations, ExtendedVersusX87,
    ::testing::Values(BinaryCase{"Add", "+", Operation::kAdd, Add, x87::Add},
                      BinaryCase{"Multiply", "*", Operation::kMultiply, Multiply, x87::Multiply},
                      BinaryCase{"Divide", "/", Operation::kDivide, Divide, x87::Divide}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ExtendedVersusX87Store, StoreToDoubleMatches) {
  ExtendedGenerator gen(0x5EED0100);
  long mismatches = 0;
  for (long i = 0, n = CaseCount(); i < n; ++i) {
    // Exponents around the whole Double range, its subnormals and both edges.
    const Extended value = gen.Uniform(0, 9) == 0 ? gen.Uniform() : gen.Finite(-1090, 1025);
    double ours = 0;
    const bool stored = TryStoreToDouble(value, ours);
    const x87::StoreOutcome expected = x87::StoreToDouble(value);
    // The stored bits count only when both sides store; a refusal agrees only with an x87
    // overflow.
    const bool same = stored
                          ? !expected.overflow && std::bit_cast<std::uint64_t>(ours) ==
                                                      std::bit_cast<std::uint64_t>(expected.value)
                          : expected.overflow;
    if (!same && ++mismatches <= 10) {
      ADD_FAILURE() << ::testing::PrintToString(value) << ": ours "
                    << (stored ? std::to_string(ours) : "overflow") << ", x87 " << expected.value
                    << (expected.overflow ? " (overflow)" : "");
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ExtendedVersusX87Store, RoundToIntegerMatchesRint) {
  ExtendedGenerator gen(0x5EED0200);
  long mismatches = 0;
  for (long i = 0, n = CaseCount(); i < n; ++i) {
    // Covers both ends of the rounding: below exponent −1 a value is under one half and becomes a
    // signed zero, and from 63 up it has no fraction bits left.
    const Extended value = gen.Finite(-3, 65);
    // rintl follows the current rounding mode, so this relies on the default, to nearest with ties
    // to even.
    const Extended expected = x87::FromLongDouble(std::rintl(x87::ToLongDouble(value)));
    if (!RoundToInteger(value).Identical(expected) && ++mismatches <= 10) {
      ADD_FAILURE() << ::testing::PrintToString(value);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

#else

// Shares its suite name with the fixture above, which GoogleTest allows only because the two are
// never compiled together.
TEST(ExtendedVersusX87, Skipped) {
  GTEST_SKIP() << "no x87 unit on this machine: differential tests skipped";
}

#endif

}  // namespace
}  // namespace dunmere
