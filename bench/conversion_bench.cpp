// One whole conversion (read the text, compute, write the text) against
// peers on the same inputs: the same algorithm on the x87 unit, the engine
// on its plain 64-bit arithmetic, the C library and the C++ character
// conversions. Before a peer is timed, its texts are compared with ours.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <benchmark/benchmark.h>

#include "commands.h"
#include "convert_into.h"
#include "inputs.h"
#include "plain_64_bit_conversion.h"
#include "x87_pipeline.h"

namespace dunmere {
namespace {

using bench::TypedTexts;

// A peer writes the text it shows into a 32-byte buffer and returns its end.
using Peer = char* (*)(const std::string& text, char* buffer);

template <bool mmToMil>
char* OursInto(const std::string& text, char* buffer) {
  return buffer + bench::ConvertInto(mmToMil, text, buffer);
}

// Same work must give the same texts: a peer that differs is not timed. A
// peer that does other work (Double arithmetic) is timed, and its label
// says how many of its texts match ours.
template <bool mmToMil>
bool CheckPeer(benchmark::State& state, Peer peer, bool sameWork) {
  std::size_t same = 0;
  for (const std::string& text : TypedTexts()) {
    char ours[32], theirs[32];
    const std::string_view a(ours, static_cast<std::size_t>(OursInto<mmToMil>(text, ours) - ours));
    const std::string_view b(theirs, static_cast<std::size_t>(peer(text, theirs) - theirs));
    if (a == b) {
      ++same;
    } else if (sameWork) {
      state.SkipWithError(("shows another text for " + text + ": " + std::string(b) +
                           " instead of " + std::string(a))
                              .c_str());
      return false;
    }
  }
  if (!sameWork) {
    state.SetLabel("other work (Double arithmetic): " + std::to_string(same) + " of " +
                   std::to_string(TypedTexts().size()) + " texts as ours");
  }
  return true;
}

template <bool mmToMil, Peer peer, bool sameWork>
void Run(benchmark::State& state) {
  if (!CheckPeer<mmToMil>(state, peer, sameWork)) return;
  bench::CycleThrough(state, TypedTexts(),
                      [](const std::string& text, char* buffer) { return peer(text, buffer); });
}

// Ours, timed as callers use it: the text stays in the NumberText that the
// caller provides, with no copy.
template <bool mmToMil>
void Ours(benchmark::State& state) {
  bench::CycleThrough(state, TypedTexts(), [](const std::string& text, char*) {
    NumberText result;
    return TryConvertText(mmToMil ? kMmToMil : kMilToMm, text, '.', result) ? result.View().size()
                                                                            : 0;
  });
}

template <bool mmToMil>
char* Plain64(const std::string& text, char* buffer) {
  return buffer + plain64::ConvertText(mmToMil, text, buffer);
}

template <bool mmToMil>
char* CLibrary(const std::string& text, char* buffer) {
  const double v = std::strtod(text.c_str(), nullptr);
  return buffer + std::snprintf(buffer, 32, "%.15g", mmToMil ? v / 2.54 * 100 : 2.54 * v / 100);
}

template <bool mmToMil>
char* CharConv(const std::string& text, char* buffer) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return std::to_chars(buffer, buffer + 32, mmToMil ? v / 2.54 * 100 : 2.54 * v / 100,
                       std::chars_format::general, 15)
      .ptr;
}

BENCHMARK(Ours<true>)->Name("mm2mil/dunmere");
BENCHMARK(Run<true, Plain64<true>, true>)->Name("mm2mil/dunmere-plain-64-bit");
BENCHMARK(Run<true, CLibrary<true>, false>)->Name("mm2mil/strtod+double+snprintf");
BENCHMARK(Run<true, CharConv<true>, false>)->Name("mm2mil/from_chars+double+to_chars");
BENCHMARK(Ours<false>)->Name("mil2mm/dunmere");
BENCHMARK(Run<false, Plain64<false>, true>)->Name("mil2mm/dunmere-plain-64-bit");
BENCHMARK(Run<false, CLibrary<false>, false>)->Name("mil2mm/strtod+double+snprintf");
BENCHMARK(Run<false, CharConv<false>, false>)->Name("mil2mm/from_chars+double+to_chars");

#if DUNMERE_HAVE_X87
// The same algorithm on the x87 unit, the hardware this arithmetic was designed for.
template <bool mmToMil>
char* X87(const std::string& text, char* buffer) {
  return buffer + bench::x87_pipeline::Convert(mmToMil, text.data(), text.size(), '.', buffer);
}
BENCHMARK(Run<true, X87<true>, true>)->Name("mm2mil/x87-long-double");
BENCHMARK(Run<false, X87<false>, true>)->Name("mil2mm/x87-long-double");
#endif

}  // namespace
}  // namespace dunmere
