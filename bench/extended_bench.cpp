// Each operation of the 80-bit arithmetic against the x87 unit's own.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "extended.h"
#include "support/random_extended.h"
#include "support/x87.h"

namespace dunmere {
namespace {

// Must stay even: the loops that take pairs step by two, so i runs 0, 2, … 1022 and back to 0, and
// v[i + 1] never passes index 1023.
constexpr std::size_t kOperands = 1024;

// Ordinary operands: finite, normal, exponents well inside the range.
const std::vector<Extended>& Operands() {
  static const std::vector<Extended> operands = [] {
    // The fixed seed makes the operands repeat from run to run, and the x87 side converts this
    // same list, so both sides compute on equal values.
    testing::ExtendedGenerator gen(42);
    std::vector<Extended> v;
    for (std::size_t i = 0; i < kOperands; ++i) v.push_back(gen.Finite(-60, 60));
    return v;
  }();
  return operands;
}

// The operation is a template argument, so each instantiation names its callee at compile time. No
// result feeds the next iteration.
template <Extended (*Operation)(Extended, Extended, FpFlags&)>
void Ours(benchmark::State& state) {
  const auto& v = Operands();
  FpFlags flags;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Operation(v[i], v[i + 1], flags));
    i = (i + 2) % kOperands;
  }
}

void StoreOurs(benchmark::State& state) {
  const auto& v = Operands();
  std::size_t i = 0;
  double d;
  for (auto _ : state) {
    // Both the returned status and the stored value are kept, so the compiler can drop neither
    // part of the work.
    benchmark::DoNotOptimize(TryStoreToDouble(v[i], d));
    benchmark::DoNotOptimize(d);
    i = (i + 1) % kOperands;
  }
}

BENCHMARK(Ours<Add>)->Name("add/dunmere");
BENCHMARK(Ours<Multiply>)->Name("multiply/dunmere");
BENCHMARK(Ours<Divide>)->Name("divide/dunmere");
BENCHMARK(StoreOurs)->Name("store-to-double/dunmere");

#if DUNMERE_HAVE_X87
// Converted once, on the first call, which comes before the timed loop; the conversion is
// therefore not part of any measured time.
const std::vector<long double>& LongDoubles() {
  static const std::vector<long double> values = [] {
    std::vector<long double> v;
    for (const Extended& e : Operands()) v.push_back(x87::ToLongDouble(e));
    return v;
  }();
  return values;
}

enum class Op { kAdd, kMultiply, kDivide };

// Each instantiation keeps just one of the three if constexpr lines, so the timed loop has no
// branch on op.
template <Op op>
void X87(benchmark::State& state) {
  const auto& v = LongDoubles();
  std::size_t i = 0;
  for (auto _ : state) {
    long double r;
    if constexpr (op == Op::kAdd) r = v[i] + v[i + 1];
    if constexpr (op == Op::kMultiply) r = v[i] * v[i + 1];
    if constexpr (op == Op::kDivide) r = v[i] / v[i + 1];
    benchmark::DoNotOptimize(r);
    i = (i + 2) % kOperands;
  }
}

void StoreX87(benchmark::State& state) {
  const auto& v = LongDoubles();
  std::size_t i = 0;
  for (auto _ : state) {
    double d = static_cast<double>(v[i]);
    benchmark::DoNotOptimize(d);
    i = (i + 1) % kOperands;
  }
}

BENCHMARK(X87<Op::kAdd>)->Name("add/x87");
BENCHMARK(X87<Op::kMultiply>)->Name("multiply/x87");
BENCHMARK(X87<Op::kDivide>)->Name("divide/x87");
BENCHMARK(StoreX87)->Name("store-to-double/x87");
#endif

}  // namespace
}  // namespace dunmere
