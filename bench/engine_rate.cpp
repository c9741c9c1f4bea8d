// The engine's rate on its own, with no benchmark library, so that the same
// program runs natively and in WebAssembly (under node) and the two can be
// set side by side: the typed texts converted in both directions by the
// engine (on unsigned __int128 where the compiler has it) and by the engine
// on its plain 64-bit arithmetic, in alternating rounds.
//
//   engine_rate [ROUNDS]
//
// prints the digest of every text shown (the same on every system, or the
// peers did not do the same work) and the median nanoseconds of one
// conversion for each path. Ends with 1 where the two paths differ.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert_into.h"
#include "median.h"
#include "plain_64_bit_conversion.h"
#include "typed_texts.h"

namespace {

using Convert = std::size_t (*)(bool mmToMil, std::string_view text, char* out);

constexpr Convert Ours = dunmere::bench::ConvertInto;

// FNV-1a over the texts shown, each ended by a line feed.
std::uint64_t Digest(Convert convert) {
  std::uint64_t hash = 14695981039346656037u;
  for (const bool mmToMil : {true, false}) {
    for (const std::string& text : dunmere::bench::TypedTexts()) {
      char out[32];
      const std::size_t size = convert(mmToMil, text, out);
      out[size] = '\n';
      for (std::size_t i = 0; i <= size; ++i)
        hash = (hash ^ static_cast<unsigned char>(out[i])) * 1099511628211u;
    }
  }
  return hash;
}

// Nanoseconds of one conversion, over every text in both directions.
double Round(Convert convert) {
  const auto& texts = dunmere::bench::TypedTexts();
  std::size_t sink = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int repeat = 0; repeat < 8; ++repeat) {
    for (const bool mmToMil : {true, false}) {
      for (const std::string& text : texts) {
        char out[32];
        sink += convert(mmToMil, text, out);
      }
    }
  }
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  if (sink == 0) std::puts("");  // keeps the work from being left out
  return took.count() / (8.0 * 2.0 * static_cast<double>(texts.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: engine_rate [ROUNDS]\n");
    return 2;
  }
  const std::uint64_t digest = Digest(Ours);
  if (Digest(plain64::ConvertText) != digest) {
    std::fprintf(stderr, "engine_rate: the plain 64-bit path shows other texts\n");
    return 1;
  }
  std::vector<double> ours, plain;
  for (int round = 0; round < rounds; ++round) {
    ours.push_back(Round(Ours));
    plain.push_back(Round(plain64::ConvertText));
  }
  std::printf("digest %016llx\nint128 %.1f ns\nplain64 %.1f ns\n",
              static_cast<unsigned long long>(digest), Median(ours), Median(plain));
  return 0;
}
