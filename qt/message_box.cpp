#include "message_box.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <memory>

#include "layout.h"

namespace dunmere {
namespace {

// What a window's frame adds to its size, as far as the window manager has told it.
QSize FrameAround(const QWidget& window) { return window.frameGeometry().size() - window.size(); }

// The desktop's message dialog with one button OK, with the window's own
// rules for its size and place: the text stays on one line unless it is
// wider than half the screen, the box is just large enough for what it
// shows, and the framed box stands in the centre of the work area of the
// monitor that holds the owner.
class CentredBox : public QMessageBox {
 public:
  CentredBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text)
      : QMessageBox(icon, caption, text, QMessageBox::Ok, owner) {
    // A title bar with a close box only: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // OK is the default button; Escape and the close box press it too
    // (keyPressEvent, closeEvent).
    setDefaultButton(QMessageBox::Ok);
    // OK stands centred below the text.
    if (auto* buttons = findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);
  }

  // Sizes and places the box before it is shown: a window placed before it
  // exists opens with its frame at that place. Until the window manager
  // tells the box's own frame, the owner's is assumed; it has the same
  // title bar.
  void Prepare() {
    FitToText();
    const QWidget* owner = parentWidget();
    Centre(owner != nullptr && owner->isWindow() ? FrameAround(*owner) : QSize(0, 0));
  }

  // Gives the closed box's window back to the window system, as a box that
  // is deleted does, so that the owner becomes the active window again.
  void ReleaseWindow() { destroy(); }

 protected:
  // The box keeps the size that FitToText gives it. The message box would
  // size itself by its own limits on showing and on every layout request,
  // and the two sizes in turn would reach the window manager as two sets of
  // fixed-size hints on the way to the screen, of which a busy one may
  // apply a mix. What else the message box does on showing is told to
  // assistive technology here; what it does for Escape and the close box
  // is done by the two handlers below.
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel)) {
      PressOk();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    PressOk();
    event->accept();
  }

  bool event(QEvent* event) override {
    const bool handled =
        event->type() == QEvent::LayoutRequest ? QDialog::event(event) : QMessageBox::event(event);
    switch (event->type()) {
      case QEvent::Show:
        shown_.start();
        break;
      case QEvent::LayoutRequest:
      case QEvent::FontChange:
      case QEvent::StyleChange:
        FitToText();
        break;
      case QEvent::Move:
      case QEvent::Resize:
        // While the box settles (the window manager adds its frame and may
        // place it, and the message box's own sizing and ours take turns), it
        // is centred again whenever it is not; later, only when its frame or
        // size changes, and not once the user has moved it.
        if (!isVisible()) break;
        if (Settling() ? !IsCentred()
                       : pos() == centredAt_ &&
                             (FrameAround(*this) != centredFrame_ || size() != centredSize_)) {
          Centre(FrameAround(*this));
        }
        break;
      default:
        break;
    }
    return handled;
  }

 private:
  void PressOk() {
    if (isVisible()) button(QMessageBox::Ok)->click();
  }

  QScreen* OwnersScreen() const {
    const QWidget* owner = parentWidget();
    return owner != nullptr && owner->screen() != nullptr ? owner->screen() : screen();
  }

  void FitToText() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = OwnersScreen();
    if (label == nullptr || screen == nullptr || layout() == nullptr) return;
    ensurePolished();
    const int longest = LongestMessageLine(screen->geometry().width());
    const QMargins margins = label->contentsMargins();
    const int textWidth =
        label->fontMetrics().horizontalAdvance(label->text()) + margins.left() + margins.right();
    const bool wrap = textWidth > longest;
    label->setWordWrap(wrap);
    if (wrap) {
      label->setFixedSize(longest, label->heightForWidth(longest));
    } else {
      label->setMinimumSize(0, 0);
      label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    layout()->activate();
    setFixedSize(layout()->totalMinimumSize().expandedTo(layout()->totalSizeHint()));
    // What the changes above posted is done; handling it would size the box
    // by the message box's rules again.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
  }

  void Centre(QSize frame) {
    const QScreen* screen = OwnersScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize framed = size() + frame;
    const Point corner = CentredIn({area.x(), area.y(), area.width(), area.height()},
                                   {framed.width(), framed.height()});
    centredFrame_ = frame;
    centredSize_ = size();
    move(corner.x, corner.y);  // a window's position is its frame's top-left corner
    centredAt_ = pos();
  }

  bool Settling() const { return shown_.isValid() && shown_.elapsed() < kSettlingMs; }

  bool IsCentred() const {
    const QScreen* screen = OwnersScreen();
    if (screen == nullptr) return true;
    const QRect area = screen->availableGeometry();
    const QSize framed = size() + FrameAround(*this);
    const Point corner = CentredIn({area.x(), area.y(), area.width(), area.height()},
                                   {framed.width(), framed.height()});
    return (pos() - QPoint(corner.x, corner.y)).manhattanLength() <= 1;
  }

  static constexpr qint64 kSettlingMs = 1000;
  QElapsedTimer shown_;
  QSize centredFrame_;
  QSize centredSize_;
  QPoint centredAt_;
};

}  // namespace

void AboutBox::Show() {
  if (box_ == nullptr) {
    box_ = new CentredBox(owner_, QMessageBox::Information, QString::fromUtf8(kAboutCaption),
                          QString::fromUtf8(kAboutText));
  }
  auto* box = static_cast<CentredBox*>(box_);
  box->Prepare();
  box->exec();
  box->ReleaseWindow();
  // The window that was active before is active again, with its focus where it was.
  owner_->activateWindow();
}

void ShowErrorBox(QWidget* owner, const QString& caption, const QString& message) {
  CentredBox box(owner, QMessageBox::Critical, caption, message);
  box.Prepare();
  box.exec();
}

}  // namespace dunmere
