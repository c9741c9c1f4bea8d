/*
 * Checks the 80-bit Extended arithmetic and its conversions to and from Double, first on values
 * worked out by hand, then on random ones. A random test draws operands from a generator with a
 * fixed seed and compares the result with a reference: exact arithmetic, the general division, or
 * the x87 unit where it is built in. Each round is reported to Differential through Ran, with the
 * edge classes it belongs to, and then through Mismatch if the results differ. The truth values
 * given to Ran stand in the order of the names given to the constructor, so the two lists must
 * change together.
 */
#include "extended.h"
#include "pow10.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "commands.h"
#include "format.h"
#include "support/big.h"
#include "support/case_count.h"
#include "support/exact_reference.h"
#include "support/printers.h"
#include "support/random_extended.h"
#include "support/x87.h"

namespace dunmere {
namespace {

using testing::BigUint;
using testing::ExactDecimal;
using testing::ExtendedGenerator;
using testing::NearestExtended;

using testing::Differential;

// The count handed to Differential; the two prepared-divisor tests hand over a quarter, 75000. The
// loops take their bound from Planned() and not from here.
constexpr long kCases = 300000;

// qemu-i386 spins without end in a death test's child process.
#if defined(DUNMERE_EMULATED) && defined(__i386__)
#define DUNMERE_DEATH_TESTS_HANG 1
#else
#define DUNMERE_DEATH_TESTS_HANG 0
#endif

// Only where the preconditions are checked (the sanitizer, fuzzing, plain
// 64-bit and cross builds) and a death test can run (not on Windows, nor
// under qemu-i386).
#if defined(DUNMERE_CHECKS) && GTEST_HAS_DEATH_TEST && !defined(_WIN32) && !DUNMERE_DEATH_TESTS_HANG
TEST(PreconditionsDeathTest, AreCheckedInThisBuild) {
  // A divisor must be a positive normal number: zero is refused here, and the next line tries a
  // subnormal, exponent field 0 with significand 5.
  EXPECT_DEATH((void)ConstantDivisor(Extended()), "precondition failed");
  EXPECT_DEATH((void)ConstantDivisor(Extended::FromFields(false, 0, 5)), "precondition failed");
  NumberText text;
  EXPECT_DEATH(text.Extend(NumberText::kCapacity + 1), "precondition failed");
}
#endif

TEST(ExtendedKnownValues, TheConversionConstantKIsNearestTo254WithItsExactValue) {
  // Lowest byte first: the first eight bytes are the significand 0xA28F5C28F5C28F5C, the last two
  // the sign and biased exponent 0x4000. 16384 − 16383 gives exponent 1, so the value is about
  // 1.27 × 2.
  const std::array<std::uint8_t, 10> bytes{0x5C, 0x8F, 0xC2, 0xF5, 0x28,
                                           0x5C, 0x8F, 0xA2, 0x00, 0x40};
  EXPECT_TRUE(Extended::FromBytes(bytes).Identical(K));
  EXPECT_EQ(K.Bytes(), bytes);
  EXPECT_TRUE(NearestExtended("254", -2).Identical(K));
  // The significand ends in 0x5C, so its two lowest bits are clear and the lowest set bit is worth
  // 2^−60. The exact decimal therefore has sixty places, and it lies just below 2.54.
  EXPECT_EQ(ExactDecimal(K), "2.539999999999999999965305530480463858111761510372161865234375");
}

TEST(ExtendedKnownValues, NearestToDecimalNumbers) {
  EXPECT_TRUE(
      NearestExtended("254", -1).Identical(Extended::FromSignificand(0xCB33333333333333, 4)));
  // 0.1 is 1.6 × 2^−4. Its bits repeat 1100 without end, so the part cut off after 64 bits is more
  // than half a unit and the last hex digit goes up from C to D. In 25.4 above, the part cut off
  // begins 0011 and is dropped.
  EXPECT_TRUE(
      NearestExtended("1", -1).Identical(Extended::FromSignificand(0xCCCCCCCCCCCCCCCD, -4)));
  // 25.4 is one rounded division away from 254.
  FpFlags flags;
  EXPECT_TRUE(Divide(Extended::FromInteger(254), Extended::FromInteger(10), flags)
                  .Identical(NearestExtended("254", -1)));
}

TEST(ExtendedKnownValues, LargestFiniteValueAndOverflowBeyondIt) {
  // The highest finite exponent field with all 64 significand bits set: (2 − 2^−63) × 2^16383,
  // about 1.18973 × 10^4932, hence the 4933 digits before the point.
  const Extended largest = Extended::FromFields(false, 0x7FFE, ~std::uint64_t{0});
  EXPECT_EQ(ExactDecimal(largest).substr(0, 6), "118973");
  EXPECT_EQ(ExactDecimal(largest).size(), 4933u);

  FpFlags flags;
  // The last place of the largest value is worth 2^(16383 − 63), so this addend is a quarter of a
  // unit and the sum rounds back down.
  EXPECT_TRUE(Add(largest, Extended::FromSignificand(std::uint64_t{1} << 63, 16383 - 65), flags)
                  .Identical(largest));
  // Has to be checked before the next Add, which is given the same flags object and overflows.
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
  // A normal quotient for contrast: 3 / 2 is exactly 1.5, significand 0xC000000000000000 with
  // exponent 0, and nothing is rounded.
  EXPECT_TRUE(Divide(Extended::FromInteger(3).Abs(), Extended::FromInteger(2), flags)
                  .Identical(Extended::FromSignificand(0xC000000000000000, 0)));
  const Extended threeHalvesOfSmallest =
      Multiply(smallest, Extended::FromSignificand(0xC000000000000000, 0), flags);
  EXPECT_TRUE(
      threeHalvesOfSmallest.Identical(Extended::FromFields(false, 0, 2)));  // 1.5 ties up to 2
  EXPECT_FALSE(flags.overflow);
}

// A Double keeps 53 of the 64 significand bits, so the low 11 decide the rounding. In
// 0xFFFFFFFFFFFFFC00 they are 0x400, exactly half, and the odd kept part rounds up to 2^1024, out
// of range. In 0xFFFFFFFFFFFFFBFF they are 0x3FF, less than half, and the largest Double remains.
TEST(ExtendedKnownValues, StoreToDoubleAtTheBoundaries) {
  const struct {
    const char* name;
    Extended value;
    bool stores;
    // Read only in rows where stores is true.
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
    // A value that no row expects: a refused store must leave the variable as it was, and the
    // check below then finds the bits of 42.0.
    double stored = 42.0;
    EXPECT_EQ(TryStoreToDouble(c.value, stored), c.stores);
    // Compared as bits, since −0.0 == 0.0 would hide a lost sign.
    EXPECT_EQ(BitCast<std::uint64_t>(stored),
              c.stores ? c.bits : BitCast<std::uint64_t>(42.0));
  }
}

// Double values fit into an Extended without rounding, even denorm_min, which becomes a normal
// number with exponent −1074. The Double 2.54 is not K: the low 11 bits of K's significand are
// 0x75C, more than half, so the Double was rounded up and ends in 0x9000 where K ends in 0x8F5C.
TEST(ExtendedKnownValues, WideningIsExactForEveryKindOfDouble) {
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
    EXPECT_EQ(BitCast<std::uint64_t>(back), BitCast<std::uint64_t>(c.value));
  }
}

TEST(ExtendedKnownValues, RoundToIntegerTiesToEvenAndKeepsTheSign) {
  // 0.49999999999999994 is the largest Double below one half, where adding 0.5 in Double
  // arithmetic and cutting off would give 1. 4503599627370495.5 is 2^52 − 0.5, a tie between an
  // odd and an even integer, and goes up to 2^52. 1e300 has no fraction and stays as it is.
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

// The IEEE 754 rules for rounding to nearest: a sum of zeros is −0 only if both are −0, equal
// values that cancel give +0, and the sign of a product or quotient is negative when the signs of
// the operands differ. None of this raises a flag.
TEST(ExtendedKnownValues, SignedZerosThroughEveryOperation) {
  FpFlags flags;
  const Extended zero, minusZero = -Extended(), one = Extended::FromInteger(1);
  EXPECT_TRUE(Add(minusZero, minusZero, flags).Identical(minusZero));
  EXPECT_TRUE(Add(minusZero, zero, flags).Identical(zero));
  EXPECT_TRUE(Add(one, -one, flags).Identical(zero));
  EXPECT_TRUE(Multiply(minusZero, one, flags).Identical(minusZero));
  EXPECT_TRUE(Divide(zero, -one, flags).Identical(minusZero));
  EXPECT_FALSE(flags.overflow || flags.invalid || flags.divideByZero);
}

// Operands for a binary operation: mostly pairs whose exact result lands on
// the hard spots (ties, underflow, overflow, cancellation), some specials
// (NaNs and unsupported encodings among them), some uniform bit patterns.
enum class Operation { kAdd, kMultiply, kDivide };

// Of the twenty picks, 0 to 2 bring a special operand, 3 and 4 raw bit patterns, and the other
// fifteen choose the exponent of the result first and then operands that lead to it.
std::pair<Extended, Extended> Operands(ExtendedGenerator& gen, Operation operation) {
  const int pick = gen.Uniform(0, 19);
  if (pick == 0) return {gen.Special(), gen.Finite(-16445, 16383)};
  if (pick == 1) return {gen.Finite(-16445, 16383), gen.Special()};
  if (pick == 2) return {gen.Special(), gen.Special()};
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
    const int low = std::max(target - 1, -16445);
    const Extended a = gen.Finite(low, std::clamp(target, low, 16383));
    // b lies 0 to 70 binary places below a. Past 64 places it lies wholly under the last bit of a
    // and can act only through the rounding.
    const int e = std::max(a.Exponent() - gen.Uniform(0, 70), -16445);
    return {a, gen.Finite(e, e)};
  }
  const Extended a = gen.Finite(-16445, 16383);
  // Exponents add in a product and subtract in a quotient, so the second exponent is solved from
  // the target. The clamp can miss it: for target −16400 and a at 100, a product needs −16500 and
  // gets −16445, so it lands near −16345.
  const int e = operation == Operation::kMultiply ? target - a.Exponent() : a.Exponent() - target;
  return {a, gen.Finite(std::clamp(e, -16445, 16383), std::clamp(e, -16445, 16383))};
}

// One row of the parameterised test: an operation, its exact reference and, where there is one,
// the x87 instruction, all called with the same operands.
struct BinaryCase {
  // Becomes the end of the test's name, where googletest takes only letters, digits and
  // underscores; the operator sign for messages is therefore kept apart in name.
  const char* label;
  const char* name;
  Operation operation;
  // The least share of exact ties: a quotient lies halfway only where it is
  // rounded to fewer bits than 64 (below the normal range), which random
  // operands seldom reach.
  double tieShare;
  // A plain function pointer, whose type also settles which overload is meant when the initialiser
  // just says Divide.
  Extended (*ours)(Extended, Extended, FpFlags&);
  testing::ReferenceOutcome (*exact)(Extended, Extended);
#if DUNMERE_HAVE_X87
  // Has to stay the last field: DUNMERE_X87_REFERENCE appends its initialiser at the end of the
  // row, or nothing at all in a build without the unit.
  x87::Outcome (*x87)(Extended, Extended);
#endif
};

void PrintTo(const BinaryCase& c, std::ostream* out) { *out << c.label; }

// The value and the flags of one outcome, for comparing and printing.
struct Result {
  Extended value;
  bool overflow, invalid, divideByZero;

  // Goes through Identical and not through a numeric comparison, because −0 must differ from 0 and
  // a NaN has to match the same NaN.
  bool operator==(const Result& other) const {
    return value.Identical(other.value) && overflow == other.overflow && invalid == other.invalid &&
           divideByZero == other.divideByZero;
  }
};

std::string Describe(const Result& r) {
  return ::testing::PrintToString(r.value) + (r.overflow ? " overflow" : "") +
         (r.invalid ? " invalid" : "") + (r.divideByZero ? " divide-by-zero" : "");
}

class ExtendedVersusReferences : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(ExtendedVersusReferences, EveryResultAndFlagMatches) {
  const BinaryCase& op = GetParam();
  // The operation is part of the seed, so the three tests draw different operand sequences, each
  // the same on every run.
  ExtendedGenerator gen(0x5EED0000 + static_cast<int>(op.operation));
  // The generator must reach the edges it aims at.
  Differential run(kCases, {{"overflow", 0.001},
                            {"subnormal", 0.001},
                            {"invalid", 0.001},
                            {"zero from non-zero operands", 0.0001},
                            {"tie", op.tieShare}});
  for (long i = 0; i < run.Planned(); ++i) {
    const auto [a, b] = Operands(gen, op.operation);
    FpFlags flags;
    const Extended value = op.ours(a, b, flags);
    const Result ours{value, flags.overflow, flags.invalid, flags.divideByZero};
    const testing::ReferenceOutcome e = op.exact(a, b);
    const Result exact{e.value, e.overflow, e.invalid, e.divideByZero};
    bool same = ours == exact;
    std::string x87Text;
#if DUNMERE_HAVE_X87
    const x87::Outcome x = op.x87(a, b);
    const Result unit{x.value, x.overflow, x.invalid, x.divideByZero};
    // Ours has to agree with both references; a disagreement between the two also ends in a
    // mismatch, as ours can equal only one of them.
    same = same && ours == unit;
    x87Text = ", x87 " + Describe(unit);
#endif
    // The classes are judged by the exact result and not by ours, so a wrong result cannot count
    // as having reached an edge. An exponent field of 0 covers zero as well, which is why the
    // subnormal class leaves zero out.
    run.Ran({exact.overflow, exact.value.BiasedExponent() == 0 && !exact.value.IsZero(),
             exact.invalid, exact.value.IsZero() && !a.IsZero() && !b.IsZero(), e.tie});
    // The order matters: Mismatch is asked only when the results differ, and its answer decides
    // whether this case is printed.
    if (!same && run.Mismatch()) {
      ADD_FAILURE() << ::testing::PrintToString(a) << " " << op.name << " "
                    << ::testing::PrintToString(b) << ": ours " << Describe(ours) << ", exact "
                    << Describe(exact) << x87Text;
    }
  }
}

#if DUNMERE_HAVE_X87
// The comma belongs to the macro, so that without the unit the initialiser ends cleanly after the
// exact reference.
#define DUNMERE_X87_REFERENCE(operation) , x87::operation
#else
#define DUNMERE_X87_REFERENCE(operation)
#endif

INSTANTIATE_TEST_SUITE_P(
    Operations, ExtendedVersusReferences,
    ::testing::Values(BinaryCase{"Add", "+", Operation::kAdd, 0.001, Add,
                                 testing::ReferenceAdd DUNMERE_X87_REFERENCE(Add)},
                      BinaryCase{"Multiply", "*", Operation::kMultiply, 0.001, Multiply,
                                 testing::ReferenceMultiply DUNMERE_X87_REFERENCE(Multiply)},
                      BinaryCase{"Divide", "/", Operation::kDivide, 0, Divide,
                                 testing::ReferenceDivide DUNMERE_X87_REFERENCE(Divide)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ExtendedVersusReferencesStore, StoreToDoubleMatches) {
  ExtendedGenerator gen(0x5EED0100);
  Differential run(kCases, {{"overflow", 0.001},
                            {"subnormal Double", 0.01},
                            {"zero from non-zero", 0.001},
                            {"tie", 0.0001},
                            {"invalid", 0.001}});
  for (long i = 0; i < run.Planned(); ++i) {
    // Exponents around the whole Double range, its subnormals and both edges;
    // one case in eight a value that lies halfway between two Doubles.
    const int pick = gen.Uniform(0, 19);
    Extended value = pick == 0   ? gen.Special()
                     : pick <= 2 ? gen.Uniform()
                                 : gen.Finite(-1090, 1025);
    // Picks below 3 are left alone, so that the special values and raw patterns reach the store
    // unchanged.
    if (pick >= 3 && i % 8 == 0 && value.BiasedExponent() != 0) {
      // Halfway: the bit below the 53 kept ones set, the bits below it clear.
      const int exponent = value.Exponent();
      // A normal Double keeps 53 bits. Below 2^−1022 one bit is lost with each exponent: −1023
      // keeps 52 and −1074 keeps 1. The max holds the count at 1 for still smaller values, so that
      // the shift below stays in range.
      const int kept = exponent >= -1022 ? 53 : std::max(exponent + 1075, 1);
      if (kept < 64) {
        // With 53 bits kept, half is 1 << 10, or 0x400, and 2 * half − 1 is 0x7FF: the mask clears
        // the 11 low bits and the OR sets the highest of them.
        const std::uint64_t half = std::uint64_t{1} << (63 - kept);
        value = Extended::FromSignificand((value.Significand() & ~(2 * half - 1)) | half, exponent,
                                          value.IsNegative());
      }
    }
    double stored = 0;
    FpFlags flags;
    const bool ok = TryStoreToDouble(value, stored, flags);
    // A refused store counts as bits 0, and the comparison below expects the same from the
    // reference.
    const std::uint64_t bits = ok ? BitCast<std::uint64_t>(stored) : 0;
    const testing::ReferenceStore exact = testing::ReferenceStoreToDouble(value);
    bool same = ok == exact.stored && bits == exact.bits && flags.invalid == exact.invalid;
#if DUNMERE_HAVE_X87
    const x87::StoreOutcome unit = x87::StoreToDouble(value);
    same = same && ok == !unit.overflow && flags.invalid == unit.invalid &&
           (!ok || bits == BitCast<std::uint64_t>(unit.value));
#endif
    const bool finite = value.IsFinite() && !value.IsUnsupported();
    // Without the sign bit, a pattern below 2^52 has an exponent field of 0, so it is a subnormal
    // Double, or zero if nothing is left.
    const std::uint64_t magnitude = exact.bits & ~(std::uint64_t{1} << 63);
    run.Ran({!exact.stored,
             exact.stored && finite && magnitude != 0 && magnitude < (std::uint64_t{1} << 52),
             exact.stored && finite && magnitude == 0 && !value.IsZero(), exact.tie,
             exact.invalid});
    if (!same && run.Mismatch()) {
      ADD_FAILURE() << ::testing::PrintToString(value) << ": ours "
                    << (ok ? std::to_string(bits) : "overflow") << ", exact "
                    << (exact.stored ? std::to_string(exact.bits) : "overflow");
    }
  }
}

// A divisor that a ConstantDivisor takes: finite, normal and positive.
Extended NormalDivisor(ExtendedGenerator& gen) {
  Extended divisor;
  // An exponent field of 0 marks zeros and subnormals, which ConstantDivisor refuses, so such a
  // draw is thrown away.
  do divisor = gen.Finite(-16000, 16000).Abs();
  while (divisor.BiasedExponent() == 0);
  return divisor;
}

TEST(ExtendedPreparedDivisor, GivesWhatTheGeneralDivisionGives) {
  ExtendedGenerator gen(0x5EED0300);
  Differential run(kCases / 4, {{"overflow", 0.001}, {"special dividend", 0.01}});
  for (long i = 0; i < run.Planned(); ++i) {
    const Extended divisor = NormalDivisor(gen);
    const ConstantDivisor prepared(divisor);
    const bool special = gen.Uniform(0, 9) == 0;
    const Extended a = special ? gen.Special() : gen.Finite(-16445, 16383);
    FpFlags preparedFlags, generalFlags;
    const Extended quotient = Divide(a, prepared, preparedFlags);
    // The general division serves as the reference here; it is itself held against the exact one
    // in EveryResultAndFlagMatches.
    const Extended expected = Divide(a, divisor, generalFlags);
    run.Ran({generalFlags.overflow, special});
    if ((!quotient.Identical(expected) || preparedFlags.overflow != generalFlags.overflow) &&
        run.Mismatch()) {
      ADD_FAILURE() << ::testing::PrintToString(a) << " / " << ::testing::PrintToString(divisor);
    }
  }
}

TEST(ExtendedPreparedDivisor, AnIntegerDividedGivesWhatTheGeneralDivisionGives) {
  ExtendedGenerator gen(0x5EED0301);
  Differential run(kCases / 4, {{"power of ten", 0.3}, {"dividend below 2^8", 0.05}});
  for (long i = 0; i < run.Planned(); ++i) {
    // Every power of ten the parse divides by, and any other normal divisor.
    const bool power = gen.Uniform(0, 1) == 0;
    const Extended divisor = power ? Pow10Table[gen.Uniform(1, 31)] : NormalDivisor(gen);
    // A random shift spreads the dividends over all bit lengths, where unshifted ones would nearly
    // all be huge: a shift of 60 leaves a number below 16. Setting the lowest bit keeps the
    // dividend from being zero.
    const std::uint64_t a = (gen.Bits() >> gen.Uniform(0, 63)) | 1;
    FpFlags integerFlags, generalFlags;
    const Extended quotient = DivideInteger(a, ConstantDivisor(divisor), integerFlags);
    // FromInteger loses nothing, as a 64-bit significand holds any 64-bit integer, so the division
    // is the only rounding on this side.
    const Extended expected = Divide(Extended::FromInteger(a), divisor, generalFlags);
    run.Ran({power, a < 256});
    if ((!quotient.Identical(expected) || integerFlags.overflow != generalFlags.overflow) &&
        run.Mismatch()) {
      ADD_FAILURE() << a << " / " << ::testing::PrintToString(divisor);
    }
  }
}

TEST(ExtendedVersusReferencesStore, RoundToIntegerIsTheNearestInteger) {
  ExtendedGenerator gen(0x5EED0200);
  Differential run(kCases, {{"tie", 0.001}, {"below one half", 0.01}, {"negative", 0.3}});
  for (long i = 0; i < run.Planned(); ++i) {
    // From values below one half up to exponents of 63 and more, where no fraction bits are left
    // and the value must come back unchanged.
    Extended value = gen.Finite(-3, 65);
    // One case in eight on a tie: a fraction of exactly one half.
    const int fractionBits = 63 - value.Exponent();
    if (i % 8 == 0 && fractionBits >= 1 && fractionBits <= 63 && value.BiasedExponent() != 0) {
      // The highest fraction bit, worth one half. For exponent 2 there are 61 fraction bits, half
      // is 1 << 60, and the value becomes 4.5, 5.5, 6.5 or 7.5.
      const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
      value = Extended::FromSignificand((value.Significand() & ~(2 * half - 1)) | half,
                                        value.Exponent(), value.IsNegative());
    }
    // The nearest integer in exact arithmetic: round significand × 2^e to a
    // whole number, ties to even.
    const testing::BigUint significand(value.Significand());
    const int exponent = value.Exponent() - 63;
    testing::BigUint whole = exponent >= 0 ? significand << exponent : significand >> -exponent;
    bool tie = false;
    if (exponent < 0) {
      const bool half = significand.Bit(-exponent - 1);
      const bool below = significand.AnyBitBelow(-exponent - 1);
      tie = half && !below;
      // Up when the rest is above one half, or exactly one half with an odd whole part. 2.5 has
      // whole 2, half set and nothing below, and stays 2; 3.5 has whole 3 and becomes 4.
      if (half && (below || whole.Bit(0))) whole = whole + testing::BigUint(1);
    }
    // The sign is passed on its own because whole has none: −0.3 rounds to whole 0 and must come
    // out as −0.
    const Extended expected =
        testing::NearestExtended(whole, testing::BigUint(1), value.IsNegative());
    const Extended ours = RoundToInteger(value);
    bool same = ours.Identical(expected);
#if DUNMERE_HAVE_X87
    // rintl follows the current rounding mode, so this comparison needs the default one, to
    // nearest with ties to even.
    same = same && ours.Identical(x87::FromLongDouble(std::rintl(x87::ToLongDouble(value))));
#endif
    run.Ran({tie, value.Exponent() < -1, value.IsNegative()});
    if (!same && run.Mismatch()) ADD_FAILURE() << ::testing::PrintToString(value);
  }
}

}  // namespace
}  // namespace dunmere
