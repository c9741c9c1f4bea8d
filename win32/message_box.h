// The standard message box, centred on the monitor that holds its owner.
#pragma once

#include <windows.h>

namespace dunmere {

enum class BoxKind {
  Information,  // the information icon, opening without a sound
  Error,        // the error icon, with the desktop's error sound
};

// A message box with one OK button, placed in the centre of the work area
// of the monitor that holds `owner` (CentredIn) once it shows, whatever the
// window manager (or wine's) made of its first place. Returns when it is
// closed.
void CentredMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, BoxKind kind);

}  // namespace dunmere
