// The window's colours by role: the desktop's where the definition takes
// them from it, the definition's own where it fixes them, and text that
// stays legible on whichever background the desktop gives.
#pragma once

#include <cstdint>

#include "window_definition.h"

namespace dunmere {

using Rgb = std::uint32_t;  // red, green, blue from the high byte down: 0xRRGGBB

// clSkyBlue: red 166, green 202, blue 240.
inline constexpr Rgb kSkyBlue = 0xA6CAF0;
// The text colour the definition was drawn with: on a background it fixes,
// the text keeps it whatever the desktop's colours are.
inline constexpr Rgb kDesignedWindowText = 0x000000;

// The desktop's colours that the window uses, by role. Each front-end has
// one source for them: Windows the system colours of the inactive
// caption's text (the form's colour that the definition names) and of the
// windows' text; Qt its palette's Window and WindowText; the page the CSS
// system colours ButtonFace and ButtonText.
struct DesktopColours {
  Rgb formBackground;
  Rgb formText;
};

struct RoleColours {
  bool ownBackground;  // false: the toolkit's own colours for the control
  Rgb background;
  Rgb text;
};

// The colours of a control of `role` on a desktop with `desktop`'s colours.
// The form keeps the desktop's colour the definition names, and its
// captions the desktop's window text where that reads well on it; on a
// desktop where it does not (a dark form, a dark text), they take black
// or white, whichever reads better.
RoleColours ColoursOf(ColourRole role, const DesktopColours& desktop);

// WCAG's contrast ratio of two colours: 1 for the same, 21 for black on white.
double ContrastRatio(Rgb a, Rgb b);

// The least contrast that keeps a caption legible (WCAG's, for normal text).
inline constexpr double kLegibleContrast = 4.5;

}  // namespace dunmere
