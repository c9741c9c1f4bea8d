// The desktop's message boxes with the window's rules for their size and
// place: the about box and the error box.
#pragma once

#include <QString>

#include "about_text.h"

class QMessageBox;
class QWidget;

namespace dunmere {

// The about box of a window, made when it is first shown and shown again
// each time after: a new box would make the icons of its button anew, and
// Qt's pixmap cache keeps each of them, so that memory grew with every
// opening. The window deletes it with its other children.
class AboutBox {
 public:
  explicit AboutBox(QWidget* owner) : owner_(owner) {}
  // Shows it, modal to the owner, centred on the work area of the monitor
  // that holds the owner; returns when it is closed, however that happens.
  void Show();

 private:
  QWidget* owner_;
  QMessageBox* box_ = nullptr;  // a child of owner_
};

// Shows an error box with `caption` and `message` likewise.
void ShowErrorBox(QWidget* owner, const QString& caption, const QString& message);

}  // namespace dunmere
