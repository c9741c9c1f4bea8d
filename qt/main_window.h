// The main window on Qt Widgets: draws the window description and hands
// its events to the description's rules and handlers.
#pragma once

#include <QWidget>
#include <array>

#include "field_behaviour.h"
#include "handlers.h"
#include "message_box.h"
#include "window_controls.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace dunmere {

class FieldTip;
class NumberField;
struct WindowLayout;

class MainWindow : public QWidget,
                   public WindowCalls,
                   public WindowControls<QLineEdit*, QPushButton*, QGroupBox*, QLabel*> {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  // The fields let go of their line edits first, which go after the
  // fields' behaviour and the tip.
  ~MainWindow() override;

  // The calls that the handlers make.
  std::string Text(EditField field) const override;
  void SetText(EditField field, std::string_view text) override;
  void ShowAboutBox() override;
  void CloseWindow() override;
  void ShowFailure(std::string_view message) override;

  // The widget that draws `control`.
  QWidget* Widget(Control control) const { return widgets_[Index(control)]; }

  // The area that scrolls when the window is smaller than its controls.
  QScrollArea* ScrollArea() const { return scrollArea_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CreateControls(QWidget* page, const WindowLayout& layout);
  void ScrollIntoView(const QWidget& control);
  void FitOuterSize();

  QScrollArea* scrollArea_ = nullptr;
  std::array<QWidget*, kControlCount> widgets_{};
  // The fields' behaviour, with the undo history of Qt's line edits, and
  // the window's one tip below a field.
  FieldBehaviour fieldBehaviour_{UndoHistory::EveryEdit};
  FieldTip* tip_;
  std::array<NumberField*, 4> numberFields_{};  // by EditField
  AboutBox aboutBox_{this};
  // The frame the outer size was last fitted to, and the inner size that gave.
  QSize fittedFrame_{0, 0};
  QSize fittedSize_;
};

}  // namespace dunmere
