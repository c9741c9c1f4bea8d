/*
 * Picks a control's colours by its role, replacing form text whose contrast with the background,
 * worked out from both luminances, is too low.
 */
#include "colours.h"

#include <algorithm>
#include <cmath>

namespace dunmere {
namespace {

double RelativeLuminance(Rgb colour) {
  const auto channel = [colour](int shift) {
    const double value = static_cast<double>((colour >> shift) & 0xFF) / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The lighter colour is the dividend, so argument order does not matter; 0.05 keeps the divisor
  // above zero for black.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RoleColours ColoursOf(ColourRole role, const DesktopColours& desktop) {
  switch (role) {
    case ColourRole::Form: {
      const Rgb background = desktop.formBackground;
      Rgb text = desktop.formText;
      if (ContrastRatio(text, background) < kLegibleContrast) {
        // On 0x808080 black gives about 5.3 and white about 3.9, so black; a tie also takes black.
        text = ContrastRatio(0x000000, background) >= ContrastRatio(0xFFFFFF, background)
                   ? 0x000000
                   : 0xFFFFFF;
      }
      return {true, background, text};
    }
    case ColourRole::OutputField:
      return {true, kSkyBlue, kDesignedWindowText};
    case ColourRole::InputField:
    case ColourRole::Button:
      break;
  }
  // The zeros are only filler: false leaves the colours to the toolkit.
  return {false, 0, 0};
}

}  // namespace dunmere
