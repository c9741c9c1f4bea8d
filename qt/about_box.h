// The about box: a short fixed message in the desktop's information dialog.
#pragma once

#include "about_text.h"

class QWidget;

namespace dunmere {

// Shows the about box, modal to `owner`, centred on the screen that holds
// `owner`; returns when it is closed, however that happens.
void ShowAboutBox(QWidget* owner);

}  // namespace dunmere
