// Powers of ten as 80-bit constants, and the scaling by a power of ten that
// both number parsing and formatting rely on.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "extended.h"

namespace dunmere {

// Each entry is the Extended nearest to the exact power (no power of ten lies
// halfway between two Extended values). Entries 0 to 27 of Pow10Table are
// exact.
inline constexpr std::array<Extended, 32> Pow10Table{{
    Extended::FromSignificand(0x8000000000000000, 0),    // 1e0
    Extended::FromSignificand(0xA000000000000000, 3),    // 1e1
    Extended::FromSignificand(0xC800000000000000, 6),    // 1e2
    Extended::FromSignificand(0xFA00000000000000, 9),    // 1e3
    Extended::FromSignificand(0x9C40000000000000, 13),   // 1e4
    Extended::FromSignificand(0xC350000000000000, 16),   // 1e5
    Extended::FromSignificand(0xF424000000000000, 19),   // 1e6
    Extended::FromSignificand(0x9896800000000000, 23),   // 1e7
    Extended::FromSignificand(0xBEBC200000000000, 26),   // 1e8
    Extended::FromSignificand(0xEE6B280000000000, 29),   // 1e9
    Extended::FromSignificand(0x9502F90000000000, 33),   // 1e10
    Extended::FromSignificand(0xBA43B74000000000, 36),   // 1e11
    Extended::FromSignificand(0xE8D4A51000000000, 39),   // 1e12
    Extended::FromSignificand(0x9184E72A00000000, 43),   // 1e13
    Extended::FromSignificand(0xB5E620F480000000, 46),   // 1e14
    Extended::FromSignificand(0xE35FA931A0000000, 49),   // 1e15
    Extended::FromSignificand(0x8E1BC9BF04000000, 53),   // 1e16
    Extended::FromSignificand(0xB1A2BC2EC5000000, 56),   // 1e17
    Extended::FromSignificand(0xDE0B6B3A76400000, 59),   // 1e18
    Extended::FromSignificand(0x8AC7230489E80000, 63),   // 1e19
    Extended::FromSignificand(0xAD78EBC5AC620000, 66),   // 1e20
    Extended::FromSignificand(0xD8D726B7177A8000, 69),   // 1e21
    Extended::FromSignificand(0x878678326EAC9000, 73),   // 1e22
    Extended::FromSignificand(0xA968163F0A57B400, 76),   // 1e23
    Extended::FromSignificand(0xD3C21BCECCEDA100, 79),   // 1e24
    Extended::FromSignificand(0x84595161401484A0, 83),   // 1e25
    Extended::FromSignificand(0xA56FA5B99019A5C8, 86),   // 1e26
    Extended::FromSignificand(0xCECB8F27F4200F3A, 89),   // 1e27
    Extended::FromSignificand(0x813F3978F8940984, 93),   // 1e28, the first rounded entry
    Extended::FromSignificand(0xA18F07D736B90BE5, 96),   // 1e29
    Extended::FromSignificand(0xC9F2C9CD04674EDF, 99),   // 1e30
    Extended::FromSignificand(0xFC6F7C4045812296, 102),  // 1e31
}};

// Entry k holds 10^(32·k); entry 0 (one) is never used.
inline constexpr std::array<Extended, 16> Pow10Table32{{
    Extended::FromSignificand(0x8000000000000000, 0),     // 1e0
    Extended::FromSignificand(0x9DC5ADA82B70B59E, 106),   // 1e32
    Extended::FromSignificand(0xC2781F49FFCFA6D5, 212),   // 1e64
    Extended::FromSignificand(0xEFB3AB16C59B14A3, 318),   // 1e96
    Extended::FromSignificand(0x93BA47C980E98CE0, 425),   // 1e128
    Extended::FromSignificand(0xB616A12B7FE617AA, 531),   // 1e160
    Extended::FromSignificand(0xE070F78D3927556B, 637),   // 1e192
    Extended::FromSignificand(0x8A5296FFE33CC930, 744),   // 1e224
    Extended::FromSignificand(0xAA7EEBFB9DF9DE8E, 850),   // 1e256
    Extended::FromSignificand(0xD226FC195C6A2F8C, 956),   // 1e288
    Extended::FromSignificand(0x81842F29F2CCE376, 1063),  // 1e320
    Extended::FromSignificand(0x9FA42700DB900AD2, 1169),  // 1e352
    Extended::FromSignificand(0xC4C5E310AEF8AA17, 1275),  // 1e384
    Extended::FromSignificand(0xF28A9C07E9B09C59, 1381),  // 1e416
    Extended::FromSignificand(0x957A4AE1EBF7F3D4, 1488),  // 1e448
    Extended::FromSignificand(0xB83ED8DC0795A262, 1594),  // 1e480
}};

// Entry k holds 10^(512·k); entry 0 (one) is never used.
inline constexpr std::array<Extended, 10> Pow10Table512{{
    Extended::FromSignificand(0x8000000000000000, 0),      // 1e0
    Extended::FromSignificand(0xE319A0AEA60E91C7, 1700),   // 1e512
    Extended::FromSignificand(0xC976758681750C17, 3401),   // 1e1024
    Extended::FromSignificand(0xB2B8353B3993A7E4, 5102),   // 1e1536
    Extended::FromSignificand(0x9E8B3B5DC53D5DE5, 6803),   // 1e2048
    Extended::FromSignificand(0x8CA554C020A1F0A6, 8504),   // 1e2560
    Extended::FromSignificand(0xF9895D25D88B5A8B, 10204),  // 1e3072
    Extended::FromSignificand(0xDD5DC8A2BF27F3F8, 11905),  // 1e3584
    Extended::FromSignificand(0xC46052028A20979B, 13606),  // 1e4096
    Extended::FromSignificand(0xAE3511626ED559F0, 15307),  // 1e4608
}};

// The tables again as prepared divisors, for scaling down without a hardware division.
template <std::size_t size>
constexpr std::array<ConstantDivisor, size> Divisors(const std::array<Extended, size>& table) {
  return [&]<std::size_t... i>(std::index_sequence<i...>) {
    return std::array<ConstantDivisor, size>{ConstantDivisor(table[i])...};
  }
  (std::make_index_sequence<size>());
}
inline constexpr auto Pow10Divisors = Divisors(Pow10Table);
inline constexpr auto Pow10Divisors32 = Divisors(Pow10Table32);
inline constexpr auto Pow10Divisors512 = Divisors(Pow10Table512);

// The scaling of any n; ScaleByPowerOfTen takes the common one-step case itself.
Extended ScaleByPowerOfTenInSteps(Extended value, int n, FpFlags& flags);

// value × 10^n in at most three rounded steps, smallest factor first:
// 10^(n mod 32), then 10^(32·((n div 32) mod 16)), then 10^(512·(n div 512)).
// A negative n divides by the same factors. For n ≤ −5120 the result is +0.
inline Extended ScaleByPowerOfTen(Extended value, int n, FpFlags& flags) {
  // |n| below 32, as for every typed number and most formatted ones: one step.
  if (n > 0 && n < 32) return Multiply(value, Pow10Table[n], flags);
  if (n < 0 && n > -32) return Divide(value, Pow10Divisors[-n], flags);
  return ScaleByPowerOfTenInSteps(value, n, flags);
}

}  // namespace dunmere
