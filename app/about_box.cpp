#include "about_box.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace dunmere {
namespace {

// Centres a window on the screen of its owner each time it is shown; by
// then it has its size.
class CentreOnScreen : public QObject {
 public:
  CentreOnScreen(QWidget* window, const QWidget* owner)
      : QObject(window), window_(window), owner_(owner) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      const QScreen* screen = owner_ != nullptr ? owner_->screen() : window_->screen();
      if (screen != nullptr) {
        QRect frame = window_->frameGeometry();
        frame.moveCenter(screen->geometry().center());
        window_->move(frame.topLeft());
      }
    }
    return false;
  }

 private:
  QWidget* window_;
  const QWidget* owner_;
};

}  // namespace

void ShowAboutBox(QWidget* owner) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                  QString::fromUtf8(kAboutText), QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("AboutBox"));
  // OK is the default button and also the one Escape presses.
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  // OK stands centred below the text.
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);
  new CentreOnScreen(&box, owner);
  box.exec();
  // The window that was active before is active again, with its focus where it was.
  if (owner != nullptr) owner->activateWindow();
}

}  // namespace dunmere
