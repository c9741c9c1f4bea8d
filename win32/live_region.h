// A result field that a screen reader hears as it changes, as a page's
// live region: the desktop's way for a program to have a text said that
// the user did not move to.
#pragma once

#include <windows.h>

namespace dunmere {

// Tells a screen reader that `field`'s text changed, to be said when it
// is done saying what it is saying (a polite live region).
void AnnounceChange(HWND field);

}  // namespace dunmere
