// One whole conversion (read the text, compute, write the text) against
// peers on the same inputs: the C library, the C++ character conversions,
// and the same algorithm on the x87 unit.
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "commands.h"
#include "inputs.h"
#include "plain_64_bit_conversion.h"
#include "support/x87_number_text.h"

namespace dunmere {
namespace {

using bench::TypedTexts;

template <typename Conversion>
void ConversionLoop(benchmark::State& state, Conversion convert) {
  bench::CycleThrough(state, TypedTexts(), convert);
}

template <const ConverterDefinition& converter>
void Ours(benchmark::State& state) {
  ConversionLoop(state, [](const std::string& text, char*) {
    NumberText result;
    return TryConvertText(converter, text, '.', result) ? result.View().size() : 0;
  });
}

// The same engine on its plain 64-bit arithmetic, as compilers without
// unsigned __int128 build it.
template <bool mmToMil>
void Plain64(benchmark::State& state) {
  // Same work, so the same texts, before any time is counted.
  for (const std::string& text : TypedTexts()) {
    char buffer[32];
    NumberText result;
    const bool ok = TryConvertText(mmToMil ? kMmToMil : kMilToMm, text, '.', result);
    const std::size_t size = plain64::ConvertText(mmToMil, text, buffer);
    if (std::string_view(buffer, size) != (ok ? result.View() : std::string_view())) {
      state.SkipWithError(("the plain 64-bit build shows another text for " + text).c_str());
      return;
    }
  }
  ConversionLoop(state, [](const std::string& text, char* buffer) {
    return plain64::ConvertText(mmToMil, text, buffer);
  });
}

template <bool mmToMil>
void CLibrary(benchmark::State& state) {
  ConversionLoop(state, [](const std::string& text, char* buffer) {
    const double v = std::strtod(text.c_str(), nullptr);
    return std::snprintf(buffer, 32, "%.15g", mmToMil ? v / 2.54 * 100 : 2.54 * v / 100);
  });
}

template <bool mmToMil>
void CharConv(benchmark::State& state) {
  ConversionLoop(state, [](const std::string& text, char* buffer) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return std::to_chars(buffer, buffer + 32, mmToMil ? v / 2.54 * 100 : 2.54 * v / 100,
                         std::chars_format::general, 15)
        .ptr;
  });
}

BENCHMARK(Ours<kMmToMil>)->Name("mm2mil/dunmere");
BENCHMARK(Plain64<true>)->Name("mm2mil/dunmere-plain-64-bit");
BENCHMARK(CLibrary<true>)->Name("mm2mil/strtod+double+snprintf");
BENCHMARK(CharConv<true>)->Name("mm2mil/from_chars+double+to_chars");
BENCHMARK(Ours<kMilToMm>)->Name("mil2mm/dunmere");
BENCHMARK(Plain64<false>)->Name("mil2mm/dunmere-plain-64-bit");
BENCHMARK(CLibrary<false>)->Name("mil2mm/strtod+double+snprintf");
BENCHMARK(CharConv<false>)->Name("mil2mm/from_chars+double+to_chars");

#if DUNMERE_HAVE_X87
// The same conversion on the x87 unit, the hardware this arithmetic was designed for.
template <bool mmToMil>
void X87(benchmark::State& state) {
  const long double k = x87::ToLongDouble(K);
  ConversionLoop(state, [k](const std::string& text, char*) {
    Extended read;
    if (!x87::Parse(text, '.', read)) return std::size_t{0};
    volatile double input = static_cast<double>(x87::ToLongDouble(read));
    const long double t = mmToMil ? input / k * 100 : k * input / 100;
    volatile double result = static_cast<double>(t);
    return x87::Format(result, '.').size();
  });
}
BENCHMARK(X87<true>)->Name("mm2mil/x87-long-double");
BENCHMARK(X87<false>)->Name("mil2mm/x87-long-double");
#endif

}  // namespace
}  // namespace dunmere
