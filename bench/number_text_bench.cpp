// Reading and writing number texts against the usual library calls.
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "format.h"
#include "inputs.h"
#include "parse.h"

namespace dunmere {
namespace {

using bench::ResultDoubles;
using bench::TypedTexts;

// Adapts a parser that takes only the text to the callback shape of CycleThrough, which also
// passes a character buffer; the parsed value is returned through it.
template <typename Parse>
void ParseLoop(benchmark::State& state, Parse parse) {
  bench::CycleThrough(state, TypedTexts(),
                      [&](const std::string& text, char*) { return parse(text); });
}

void ParseOurs(benchmark::State& state) {
  ParseLoop(state, [](const std::string& t) {
    Extended v;
    // A rejected text yields a default Extended, so both outcomes return the same type.
    return TryParseDecimalText(t, '.', v) ? v : Extended();
  });
}
void ParseStrtod(benchmark::State& state) {
  // strtod needs the terminator that c_str() guarantees, and takes its decimal point from the C
  // locale.
  ParseLoop(state, [](const std::string& t) { return std::strtod(t.c_str(), nullptr); });
}
void ParseStrtold(benchmark::State& state) {
  ParseLoop(state, [](const std::string& t) { return std::strtold(t.c_str(), nullptr); });
}
void ParseFromChars(benchmark::State& state) {
  ParseLoop(state, [](const std::string& t) {
    // from_chars leaves d untouched when it fails, so zero is returned then.
    double d = 0;
    std::from_chars(t.data(), t.data() + t.size(), d);
    return d;
  });
}

template <typename Format>
void FormatLoop(benchmark::State& state, Format format) {
  bench::CycleThrough(state, ResultDoubles(), format);
}

void FormatOurs(benchmark::State& state) {
  FormatLoop(state, [](double d, char*) { return FormatNumberText(d, '.'); });
}
void FormatSnprintf(benchmark::State& state) {
  // The longest text, such as -1.23456789012345e-308, takes 22 characters and a terminator, within
  // the 32 bytes.
  FormatLoop(state, [](double d, char* buffer) { return std::snprintf(buffer, 32, "%.15g", d); });
}
void FormatToChars(benchmark::State& state) {
  FormatLoop(state, [](double d, char* buffer) {
    // to_chars writes no terminator; ptr marks the end of the text.
    return std::to_chars(buffer, buffer + 32, d, std::chars_format::general, 15).ptr;
  });
}

// RatioReporter splits names at the first slash and compares peers with the entry spelled exactly
// "dunmere" in the same group.
BENCHMARK(ParseOurs)->Name("parse/dunmere");
BENCHMARK(ParseStrtod)->Name("parse/strtod");
BENCHMARK(ParseStrtold)->Name("parse/strtold");
BENCHMARK(ParseFromChars)->Name("parse/from_chars");
BENCHMARK(FormatOurs)->Name("format/dunmere");
BENCHMARK(FormatSnprintf)->Name("format/snprintf-%.15g");
BENCHMARK(FormatToChars)->Name("format/to_chars-15");

}  // namespace
}  // namespace dunmere
