#include "form1.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <limits>
#include <map>

#include "about_box.h"
#include "edit_field_guard.h"
#include "field_controls.h"
#include "form1_definition.h"
#include "screen_scaling.h"

namespace dunmere {
namespace {

// The face of the definition where the desktop has it, else the face that
// keeps the definition's layout ("0" 13 pixels high in the window font) with
// character widths closest to the definition's: at 11 pixels "mm" is 19
// pixels wide in DejaVu Sans Condensed against the definition's 16, 21 in
// DejaVu Sans; Liberation Sans is narrower but its "0" is 12 pixels high.
QFont DefinitionFont(int height, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"),
                    QStringLiteral("DejaVu Sans")});
  font.setPixelSize(-height);
  font.setBold(bold);
  return font;
}

QWidget* CreateControl(const ControlDefinition<TForm1>& control, QWidget* parent) {
  const QString text = QString::fromUtf8(control.text);
  switch (control.kind) {
    case ControlKind::GroupBox: {
      auto* box = new QGroupBox(text, parent);
      box->setFocusPolicy(Qt::NoFocus);  // reached by the arrow keys only
      return box;
    }
    case ControlKind::Label: {
      // Transparent, as a label is by default: its group box paints behind
      // it, so the background is exactly the group box's, whatever shade the
      // style fills group boxes with.
      return new QLabel(text, parent);
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text, parent);
      new EditFieldGuard(edit);
      if (control.skyBlue) {
        // Only these two colours are the field's own; the rest, the
        // selection's among them, follows the desktop.
        QPalette palette;
        palette.setColor(QPalette::Base, QColor::fromRgb(kSkyBlue));
        palette.setColor(QPalette::Text, QColor::fromRgb(kDesignedWindowText));
        edit->setPalette(palette);
      }
      return edit;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(text, parent);
      button->setAutoDefault(false);
      button->setFocusPolicy(Qt::StrongFocus);
      return button;
    }
  }
  return nullptr;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kForm1Window.caption));

  // The controls live on a page that scrolls when the window is smaller than they need.
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  scrollArea_->setWidgetResizable(true);
  auto* page = new QWidget;
  scrollArea_->setWidget(page);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollArea_);

  CreateControls(page);
  ArrangeFocus();

  // The scroll range: the right and bottom edges of the outermost controls.
  QRect extent;
  for (QWidget* widget : std::as_const(arrowPath_)) extent = extent.united(widget->geometry());
  page->setMinimumSize(extent.right() + 1, extent.bottom() + 1);

  move(kForm1Window.left, kForm1Window.top);
  fittedSize_ = QSize(kForm1Window.width, kForm1Window.height);
  resize(fittedSize_);

  // At the first activation Edit1 has the focus with its text selected.
  Edit1->setFocus(Qt::ActiveWindowFocusReason);
  Edit1->selectAll();
}

void TForm1::CreateControls(QWidget* page) {
  // Fit the definition to the screen: the window font follows the screen's
  // resolution; everything else follows the height of "0" in that font.
  const QScreen* screen = this->screen();
  const int pixelsPerInch =
      screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : kDesignedPixelsPerInch;
  setFont(DefinitionFont(WindowFontHeightFor(kForm1Window.fontHeight, pixelsPerInch), false));
  const int textHeight = QFontMetrics(font()).height();
  const bool scaled = textHeight != kDesignedTextHeight;

  std::map<QString, QWidget*> parents{{objectName(), page}};
  for (const ControlDefinition<TForm1>& control : kForm1Controls<TForm1>) {
    QWidget* widget = CreateControl(control, parents.at(QString::fromUtf8(control.parent)));
    widget->setObjectName(QString::fromUtf8(control.name));
    if (control.font.height != 0) {
      const int height = scaled ? ScaleFontHeight(control.font.height, pixelsPerInch, textHeight)
                                : control.font.height;
      widget->setFont(DefinitionFont(height, control.font.bold));
    }
    ControlRect rect{control.left, control.top, control.width, control.height};
    if (scaled) rect = ScaleRect(rect, textHeight);
    if (scaled && control.kind == ControlKind::Edit) rect.height = widget->sizeHint().height();
    widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
    if (control.kind == ControlKind::Label) widget->adjustSize();  // its size follows its caption
    if (control.onClick != nullptr) {
      connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, control.onClick);
    }
    if (control.kind == ControlKind::GroupBox) parents[widget->objectName()] = widget;
  }

  for (const AccessibleText& text : kForm1Accessibility) {
    auto* widget = page->findChild<QWidget*>(QString::fromUtf8(text.control));
    widget->setAccessibleName(QString::fromUtf8(text.name));
    widget->setAccessibleDescription(QString::fromUtf8(text.description));
  }

  Edit1 = page->findChild<QLineEdit*>(QStringLiteral("Edit1"));
  Edit2 = page->findChild<QLineEdit*>(QStringLiteral("Edit2"));
  Button1 = page->findChild<QPushButton*>(QStringLiteral("Button1"));
  GroupBox1 = page->findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
  Button2 = page->findChild<QPushButton*>(QStringLiteral("Button2"));
  Edit3 = page->findChild<QLineEdit*>(QStringLiteral("Edit3"));
  Edit4 = page->findChild<QLineEdit*>(QStringLiteral("Edit4"));
  Button3 = page->findChild<QPushButton*>(QStringLiteral("Button3"));
  GroupBox2 = page->findChild<QGroupBox*>(QStringLiteral("GroupBox2"));
  Label1 = page->findChild<QLabel*>(QStringLiteral("Label1"));
  Label2 = page->findChild<QLabel*>(QStringLiteral("Label2"));
  Label3 = page->findChild<QLabel*>(QStringLiteral("Label3"));
  Label4 = page->findChild<QLabel*>(QStringLiteral("Label4"));
  Button4 = page->findChild<QPushButton*>(QStringLiteral("Button4"));
}

void TForm1::ArrangeFocus() {
  // The window's own controls by tab order: the arrow keys walk all of
  // them, Tab only those that take the focus (no group boxes).
  std::vector<const ControlDefinition<TForm1>*> ordered;
  for (const ControlDefinition<TForm1>& control : kForm1Controls<TForm1>) {
    if (QString::fromUtf8(control.parent) == objectName()) ordered.push_back(&control);
  }
  std::ranges::sort(ordered, {}, &ControlDefinition<TForm1>::tabOrder);
  QWidget* previousTabStop = nullptr;
  for (const ControlDefinition<TForm1>* control : ordered) {
    auto* widget = findChild<QWidget*>(QString::fromUtf8(control->name));
    arrowPath_.append(widget);
    widget->installEventFilter(this);  // arrows, Enter, Tab on a group box
    if (control->kind == ControlKind::GroupBox) continue;
    if (previousTabStop != nullptr) setTabOrder(previousTabStop, widget);
    previousTabStop = widget;
  }
}

bool TForm1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Show:
      // A window manager gives a new window the focus; without one, nothing
      // does, and typing would be lost until the first click. Asking for it
      // takes it once the window is mapped, through the window manager where
      // there is one.
      if (!event->spontaneous()) activateWindow();
      FitOuterSize();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      FitOuterSize();
      break;
    default:
      break;
  }
  return handled;
}

// The definition gives the outer size, frame and title bar included. The
// window manager tells the frame only after the window is mapped (or later,
// when it changes its decorations): each time the frame is found to differ,
// the inner size is set anew, unless the user has resized the window since.
void TForm1::FitOuterSize() {
  if (!isVisible() || size() != fittedSize_) return;
  const QSize frame = frameGeometry().size() - size();
  if (frame == fittedFrame_) return;
  fittedFrame_ = frame;
  fittedSize_ = QSize(kForm1Window.width, kForm1Window.height) - frame;
  resize(fittedSize_);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool plain =
      (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;

  // In a field the vertical keys act on the field alone: Up and Down move
  // the caret as Left and Right do in a one-line field (Shift extends the
  // selection); Page Up and Page Down do nothing, and never scroll the window.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    const bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
    switch (key->key()) {
      case Qt::Key_Up:
        edit->cursorBackward(shift);
        return true;
      case Qt::Key_Down:
        edit->cursorForward(shift);
        return true;
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        return true;
      default:
        return QWidget::eventFilter(watched, event);
    }
  }
  // Tab on a group box (reached by the arrow keys) goes on along the tab
  // sequence from the group box's own place in it.
  if (qobject_cast<QGroupBox*>(widget) != nullptr &&
      (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
      (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
    const bool backward = key->key() == Qt::Key_Backtab;
    const qsizetype count = arrowPath_.size();
    qsizetype index = arrowPath_.indexOf(widget);
    do {
      index = (index + (backward ? count - 1 : 1)) % count;
    } while (arrowPath_[index]->focusPolicy() == Qt::NoFocus);
    arrowPath_[index]->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
  }

  // Enter presses the focused button; the window has no default button.
  if (auto* button = qobject_cast<QPushButton*>(widget);
      button != nullptr && plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    button->click();
    return true;
  }
  // On a button or a group box the arrow keys walk the window's controls.
  int step = 0;
  if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) step = 1;
  if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) step = -1;
  const qsizetype index = arrowPath_.indexOf(widget);
  if (step == 0 || index < 0) return QWidget::eventFilter(watched, event);
  const qsizetype count = arrowPath_.size();
  arrowPath_[(index + step + count) % count]->setFocus(step > 0 ? Qt::TabFocusReason
                                                                : Qt::BacktabFocusReason);
  return true;
}

// Field texts are UTF-8: any character outside ASCII makes a text no number.
std::string TForm1::Text(EditFields::Field field) const {
  return FieldControl(*this, field)->text().toStdString();
}

void TForm1::SetText(EditFields::Field field, std::string_view text) {
  QLineEdit* edit = FieldControl(*this, field);
  edit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  // A text wider than the field shows its beginning: the leading digits
  // and the decimal separator, not the tail of a long result.
  edit->setCursorPosition(0);
}

void TForm1::Button1Click() { dunmere::Button1Click(*this); }
void TForm1::Button3Click() { dunmere::Button3Click(*this); }
void TForm1::Button2Click() { ShowAboutBox(this); }
void TForm1::Button4Click() { close(); }

}  // namespace dunmere
