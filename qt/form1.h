// The main window on Qt Widgets: draws the window description and hands
// its events to the description's rules and handlers.
#pragma once

#include <QWidget>
#include <array>

#include "form1_controls.h"
#include "handlers.h"
#include "message_box.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace dunmere {

struct Form1Layout;

class TForm1 : public QWidget,
               public Form1Calls,
               public Form1Controls<QLineEdit*, QPushButton*, QGroupBox*, QLabel*> {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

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
  void CreateControls(QWidget* page, const Form1Layout& layout);
  void ScrollIntoView(const QWidget& control);
  void FitOuterSize();

  QScrollArea* scrollArea_ = nullptr;
  std::array<QWidget*, kControlCount> widgets_{};
  AboutBox aboutBox_{this};
  // The frame the outer size was last fitted to, and the inner size that gave.
  QSize fittedFrame_{0, 0};
  QSize fittedSize_;
};

// The one main window, set when it is created.
inline TForm1* Form1 = nullptr;

}  // namespace dunmere
