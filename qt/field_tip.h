// The window's one tip below a field: a number's whole text, or why a text
// was not taken. Drawn as the desktop draws tooltips, but shown and hidden
// only as the field behaviour says (Qt's own tooltip goes at any click,
// any change of the focus and the pointer leaving any widget).
#pragma once

#include <QLabel>
#include <QTimer>
#include <functional>

namespace dunmere {

class FieldTip : public QLabel {
  Q_OBJECT

 public:
  explicit FieldTip(QWidget* window);

  // Shows `text` below `field`, in place of any tip before it, and calls
  // `expired` once it has shown for `milliseconds`.
  void Show(QWidget* field, const QString& text, int milliseconds, std::function<void()> expired);
  void Hide();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTimer time_;
  std::function<void()> expired_;
};

}  // namespace dunmere
