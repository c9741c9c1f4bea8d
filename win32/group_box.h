// A group box that the window draws itself, its caption in the colour that
// the form's role gives its text: a desktop theme draws the caption in the
// theme's colour, which can vanish on the form's colour (black on black).
#pragma once

#include <windows.h>

namespace dunmere {

// Draws `box`, a group box, so from now on.
void MakeGroupBox(HWND box);

}  // namespace dunmere
