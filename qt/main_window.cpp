#include "main_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "application.h"
#include "colours.h"
#include "field_tip.h"
#include "focus.h"
#include "layout.h"
#include "message_box.h"
#include "number_field.h"
#include "screen_measure.h"

namespace dunmere {
namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* CreateControl(const ControlDefinition& control, QWidget* parent) {
  const QString text = Utf8(StartText(control));
  switch (control.kind) {
    case ControlKind::GroupBox:
      return new QGroupBox(text, parent);
    case ControlKind::Label:
      // Transparent, as a label is by default: its group box paints behind
      // it, so the background is exactly the group box's, whatever shade the
      // style fills group boxes with.
      return new QLabel(text, parent);
    case ControlKind::Edit:
      return new QLineEdit(text, parent);
    case ControlKind::Button: {
      auto* button = new QPushButton(text, parent);
      button->setAutoDefault(false);
      return button;
    }
  }
  return nullptr;
}

// The colours of the control's role, where the role has colours of its
// own, from the desktop's palette (DesktopColours), set anew whenever the
// desktop's change; only the colours set here are the control's own, the
// rest (the selection's among them) follows the desktop.
void Colour(QWidget* widget, ColourRole role) {
  const QPalette desktop = QApplication::palette(widget);
  const RoleColours colours =
      ColoursOf(role, {desktop.color(QPalette::Window).rgb() & 0xFFFFFF,
                       desktop.color(QPalette::WindowText).rgb() & 0xFFFFFF});
  if (!colours.ownBackground) return;
  QPalette palette;
  if (role == ColourRole::Form) {
    palette.setColor(QPalette::Window, QColor::fromRgb(colours.background));
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colours.text));
  } else {
    palette.setColor(QPalette::Base, QColor::fromRgb(colours.background));
    palette.setColor(QPalette::Text, QColor::fromRgb(colours.text));
  }
  widget->setPalette(palette);
}

// A key as the window's rules tell keys apart.
Keystroke KeystrokeOf(const QKeyEvent& event) {
  static constexpr std::pair<int, Key> kKeys[] = {
      {Qt::Key_Tab, Key::Tab},       {Qt::Key_Backtab, Key::Tab},
      {Qt::Key_Return, Key::Enter},  {Qt::Key_Enter, Key::Enter},
      {Qt::Key_Space, Key::Space},   {Qt::Key_Escape, Key::Escape},
      {Qt::Key_Left, Key::Left},     {Qt::Key_Right, Key::Right},
      {Qt::Key_Up, Key::Up},         {Qt::Key_Down, Key::Down},
      {Qt::Key_PageUp, Key::PageUp}, {Qt::Key_PageDown, Key::PageDown}};
  const Qt::KeyboardModifiers held = event.modifiers();
  // Shift+Tab comes as Backtab.
  Keystroke keystroke{Key::Other, (held & Qt::ShiftModifier) || event.key() == Qt::Key_Backtab,
                      (held & Qt::ControlModifier) != 0, (held & Qt::AltModifier) != 0};
  const auto* known = std::ranges::find(kKeys, event.key(), &std::pair<int, Key>::first);
  if (known != std::end(kKeys)) {
    keystroke.key = known->second;
  } else if (!event.text().isEmpty() && event.text().at(0).isPrint()) {
    keystroke.key = Key::Printable;
  }
  return keystroke;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), tip_(new FieldTip(this)) {
  setObjectName(QString::fromUtf8(kMainWindow.name));
  setWindowTitle(QString::fromUtf8(kMainWindow.caption));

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

  const WindowLayout fitted = LayOut(QtScreenMeasure(screen()));
  setFont(DefinitionFont(fitted.fonts[0]));
  CreateControls(page, fitted);
  page->setMinimumSize(fitted.extent.width, fitted.extent.height);

  move(kMainWindow.left, kMainWindow.top);
  fittedSize_ = QSize(kMainWindow.width, kMainWindow.height);
  resize(fittedSize_);

  // The first focus, shown as the window is first activated.
  Widget(kFirstFocus)->setFocus(Qt::ActiveWindowFocusReason);
  numberFields_[static_cast<std::size_t>(*EditFieldOf(kFirstFocus))]->TakeFirstFocus();
}

MainWindow::~MainWindow() {
  for (NumberField* field : numberFields_) field->Detach();
}

void MainWindow::CreateControls(QWidget* page, const WindowLayout& layout) {
  for (const ControlDefinition& control : kControls) {
    QWidget* widget = CreateControl(control, control.parent ? Widget(*control.parent) : page);
    widgets_[Index(control.id)] = widget;
    Member(control.id, [widget](auto& member) {
      member = static_cast<std::remove_reference_t<decltype(member)>>(widget);
    });
    if (const auto field = EditFieldOf(control.id)) {
      numberFields_[static_cast<std::size_t>(*field)] =
          new NumberField(static_cast<QLineEdit*>(widget), *field, fieldBehaviour_, *tip_);
    }
    widget->setObjectName(QString::fromUtf8(control.name));
    widget->setAccessibleName(QString::fromUtf8(Accessibility(control.id).name));
    widget->setAccessibleDescription(QString::fromUtf8(Accessibility(control.id).description));
    if (control.font != FontRole::Window)
      widget->setFont(DefinitionFont(layout.FontOf(control.id)));
    const Rect& place = layout.Place(control.id);
    widget->setGeometry(place.left, place.top, place.width, place.height);
    Colour(widget, control.colour);
    if (control.onClick != Handler::None) {
      connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
              [this, id = control.id] { Click(id, *this); });
    }
  }
  // The keys of the window's rules, on every control that takes the focus.
  for (Control control : kArrowPath) {
    QWidget* widget = Widget(control);
    widget->setFocusPolicy(IsTabStop(control) ? Qt::StrongFocus : Qt::NoFocus);
    widget->installEventFilter(this);
  }
  for (std::size_t i = 1; i < kTabRing.size(); ++i)
    setTabOrder(Widget(kTabRing[i - 1]), Widget(kTabRing[i]));
}

bool MainWindow::event(QEvent* event) {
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
    case QEvent::ApplicationPaletteChange:
      // The desktop's colours changed (a light or dark theme, a contrast
      // setting): each role's colours follow from the new ones.
      for (const ControlDefinition& control : kControls) {
        Colour(Widget(control.id), control.colour);
      }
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
void MainWindow::FitOuterSize() {
  if (!isVisible() || size() != fittedSize_) return;
  const QSize frame = frameGeometry().size() - size();
  if (frame == fittedFrame_) return;
  fittedFrame_ = frame;
  fittedSize_ = QSize(kMainWindow.width, kMainWindow.height) - frame;
  resize(fittedSize_);
}

// A control that takes the focus shows whole, the window scrolled as far as it needs.
void MainWindow::ScrollIntoView(const QWidget& control) {
  const QRect place = control.geometry();
  const QSize view = scrollArea_->viewport()->size();
  QScrollBar* across = scrollArea_->horizontalScrollBar();
  QScrollBar* down = scrollArea_->verticalScrollBar();
  across->setValue(ScrollToShow(across->value(), view.width(), place.left(), place.right() + 1));
  down->setValue(ScrollToShow(down->value(), view.height(), place.top(), place.bottom() + 1));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const auto at = std::ranges::find(widgets_, watched);
  if (at == widgets_.end()) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) ScrollIntoView(**at);
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto control = static_cast<Control>(at - widgets_.begin());
  const Keystroke key = KeystrokeOf(*static_cast<QKeyEvent*>(event));
  const KeyResponse response = OnKey(control, key);
  switch (response.action) {
    case KeyAction::Toolkit:
      return QWidget::eventFilter(watched, event);
    case KeyAction::Nothing:
      return true;
    case KeyAction::Press:
      static_cast<QPushButton*>(*at)->click();
      return true;
    case KeyAction::Focus: {
      const bool backward = key.shift || key.key == Key::Left || key.key == Key::Up;
      QWidget* target = Widget(response.target);
      target->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
      return true;
    }
    case KeyAction::CaretBackward:
      static_cast<QLineEdit*>(*at)->cursorBackward(key.shift);
      return true;
    case KeyAction::CaretForward:
      static_cast<QLineEdit*>(*at)->cursorForward(key.shift);
      return true;
  }
  return true;
}

// Field texts are UTF-8: any character outside ASCII makes a text no number.
std::string MainWindow::Text(EditField field) const { return Field(field)->text().toStdString(); }

void MainWindow::SetText(EditField field, std::string_view text) {
  numberFields_[static_cast<std::size_t>(field)]->Write(Utf8(text));
}

void MainWindow::ShowAboutBox() { aboutBox_.Show(); }

void MainWindow::CloseWindow() { close(); }

void MainWindow::ShowFailure(std::string_view message) { ShowFailureBox(Utf8(message)); }

}  // namespace dunmere
