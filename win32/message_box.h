// The standard message box, centred on the monitor that holds its owner.
#pragma once

#include <windows.h>

namespace dunmere {

// MessageBoxW, with the box placed in the centre of the work area of the
// monitor that holds `owner` once it shows, whatever the window manager
// (or wine's) made of its first place.
int CentredMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

}  // namespace dunmere
