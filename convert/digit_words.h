// Eight or four decimal digits at a time in one machine word, a digit a
// byte, lowest byte first: the reading of typed digits and the writing of
// formatted ones. Each is checked against the C library over every input
// in a long run of the tests.
#pragma once

#include <cstdint>

namespace dunmere {

// The eight digits of a value below 10^8 as the bytes 0 to 9 of a word,
// first digit in the lowest byte: two halves of four digits, each split
// into pairs and the pairs into digits, all in one register (lane-wise
// division by 100 and by 10 through multiplication). Each split puts the
// quotient q of a lane x into the lower half of the lane and x − d·q into
// the upper: x·2^s + q·(1 − d·2^s), one multiplication and one addition
// (the terms wrap, the sum does not).
inline std::uint64_t EightDigitValues(std::uint32_t value) {
  const auto split = [](std::uint64_t lanes, std::uint64_t quotients, int shift,
                        std::uint64_t divisor) {
    return (lanes << shift) + quotients * (1 - (divisor << shift));
  };
  const std::uint64_t halves = split(value, value / 10000, 32, 10000);
  const std::uint64_t pairs =
      split(halves, ((halves * 10486) >> 20) & 0x0000007F'0000007F, 16, 100);
  return split(pairs, ((pairs * 103) >> 10) & 0x000F000F'000F000F, 8, 10);
}

// Eight ASCII digits loaded lowest byte first (the SWAR tests and the
// digit-pair combination of fast_float's parse_eight_digits_unrolled).
inline bool AreEightDigits(std::uint64_t chunk) {
  return (((chunk + 0x4646464646464646) | (chunk - 0x3030303030303030)) & 0x8080808080808080) == 0;
}
// The same for four digits loaded lowest byte first.
inline bool AreFourDigits(std::uint32_t chunk) {
  return (((chunk + 0x46464646) | (chunk - 0x30303030)) & 0x80808080) == 0;
}
inline std::uint64_t FourDigitsValue(std::uint32_t chunk) {
  const std::uint64_t values = chunk - 0x30303030;
  const std::uint64_t pairs = (values * 10) + (values >> 8);  // in bytes 0 and 2
  return (((pairs & 0x00FF00FF) * (1 + (100 << 16))) >> 16) & 0xFFFF;
}
inline std::uint64_t EightDigitsValue(std::uint64_t chunk) {
  chunk -= 0x3030303030303030;
  chunk = (chunk * 10) + (chunk >> 8);  // pairs of digits
  return (((chunk & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
         32;
}

}  // namespace dunmere
