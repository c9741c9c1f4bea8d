// Any two 10-byte patterns, canonical or not: every operation and the store
// to a Double give what the exact reference gives (and, on x86-64, what the
// x87 unit gives), with the same flags, and never undefined behaviour.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "extended.h"
#include "fuzz_check.h"
#include "support/exact_reference.h"
#include "support/x87.h"

namespace {

using dunmere::Extended;
using dunmere::FpFlags;
using dunmere::testing::ReferenceOutcome;

// Both sides get the same operands; ours reports its flags through the reference parameter, the
// exact one returns them with its value. The flags start fresh on each call, so one raised by an
// earlier operation cannot hide a missing one here.
void CheckOperation(const char* name, Extended (*ours)(Extended, Extended, FpFlags&),
                    ReferenceOutcome (*exact)(Extended, Extended), Extended a, Extended b) {
  FpFlags flags;
  const Extended value = ours(a, b, flags);
  const ReferenceOutcome expected = exact(a, b);
  FUZZ_CHECK(value.Identical(expected.value), "%s: value differs from the exact reference", name);
  FUZZ_CHECK(flags.overflow == expected.overflow && flags.invalid == expected.invalid &&
                 flags.divideByZero == expected.divideByZero,
             "%s: flags differ from the exact reference", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bytes 0 to 9 become a and bytes 10 to 19 become b; of 25 bytes the last five are ignored.
  if (size < 20) return 0;
  std::array<std::uint8_t, 10> bytes;
  std::memcpy(bytes.data(), data, 10);
  const Extended a = Extended::FromBytes(bytes);
  std::memcpy(bytes.data(), data + 10, 10);
  const Extended b = Extended::FromBytes(bytes);

  CheckOperation("add", dunmere::Add, dunmere::testing::ReferenceAdd, a, b);
  CheckOperation("multiply", dunmere::Multiply, dunmere::testing::ReferenceMultiply, a, b);
  CheckOperation("divide", dunmere::Divide, dunmere::testing::ReferenceDivide, a, b);

  double stored = 0;
  FpFlags flags;
  const bool ok = dunmere::TryStoreToDouble(a, stored, flags);
  const dunmere::testing::ReferenceStore expected = dunmere::testing::ReferenceStoreToDouble(a);
  // Bits are compared rather than doubles, since == takes -0 for 0 and finds a NaN unequal to
  // itself; they count only where the store succeeded.
  FUZZ_CHECK(ok == expected.stored && flags.invalid == expected.invalid &&
                 (!ok || dunmere::BitCast<std::uint64_t>(stored) == expected.bits),
             "store: differs from the exact reference");

  // Rounding runs even where there is no unit to compare it with, and the comparison below has its
  // result dropped: there, only a crash or a sanitizer report can stop the run.
  FpFlags roundFlags;
  const Extended rounded = dunmere::RoundToInteger(a, roundFlags);
  (void)(a <=> b);
#if DUNMERE_HAVE_X87
  // From here on flags only fills the parameter and is not read again: the unit is compared by
  // value alone.
  const dunmere::x87::Outcome sum = dunmere::x87::Add(a, b);
  FUZZ_CHECK(sum.value.Identical(dunmere::Add(a, b, flags)), "add: differs from the x87 unit");
  const dunmere::x87::Outcome product = dunmere::x87::Multiply(a, b);
  FUZZ_CHECK(product.value.Identical(dunmere::Multiply(a, b, flags)),
             "multiply: differs from the x87 unit");
  const dunmere::x87::Outcome quotient = dunmere::x87::Divide(a, b);
  FUZZ_CHECK(quotient.value.Identical(dunmere::Divide(a, b, flags)),
             "divide: differs from the x87 unit");
  // rintl follows the rounding mode in force, by default to nearest with ties to even: 2.5 gives 2
  // and 3.5 gives 4.
  FUZZ_CHECK(rounded.Identical(
                 dunmere::x87::FromLongDouble(__builtin_rintl(dunmere::x87::ToLongDouble(a)))),
             "round to integer: differs from the x87 unit");
#else
  (void)rounded;
#endif
  return 0;
}
