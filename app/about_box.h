// The about box: a short fixed message in the desktop's information dialog.
#pragma once

class QWidget;

namespace dunmere {

inline constexpr const char* kAboutText = "Small tool for PCB calculation by Holbrath, v 0.1.";

// Shows the about box, modal to `owner`, centred on the screen that holds
// `owner`; returns when it is closed, however that happens.
void ShowAboutBox(QWidget* owner);

}  // namespace dunmere
