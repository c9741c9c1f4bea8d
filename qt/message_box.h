// The desktop's message boxes with the window's rules for their size and
// place: the about box and the error box.
#pragma once

#include <QString>

#include "about_text.h"

class QWidget;

namespace dunmere {

// Shows the about box, modal to `owner`, centred on the work area of the
// monitor that holds `owner`; returns when it is closed, however that happens.
void ShowAboutBox(QWidget* owner);

// Shows an error box with `caption` and `message` likewise.
void ShowErrorBox(QWidget* owner, const QString& caption, const QString& message);

}  // namespace dunmere
