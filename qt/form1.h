// The main window: two converters side by side, "about" and "ciao".
#pragma once

#include <QWidget>

#include "commands.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace dunmere {

class TForm1 : public QWidget, public EditFields {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The controls of the window definition, created from it, owned by the window.
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* Button1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QPushButton* Button2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QPushButton* Button3 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QPushButton* Button4 = nullptr;

  // The four edit fields, as the conversion commands see them.
  std::string Text(Field field) const override;
  void SetText(Field field, std::string_view text) override;

  // The area that scrolls when the window is smaller than its controls.
  QScrollArea* ScrollArea() const { return scrollArea_; }

 public slots:
  // The click handlers, bound to the buttons by name.
  void Button3Click();  // mil => mm
  void Button2Click();  // about
  void Button1Click();  // mm => mil
  void Button4Click();  // ciao

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CreateControls(QWidget* page);
  void ArrangeFocus();
  void FitOuterSize();

  QScrollArea* scrollArea_ = nullptr;
  QList<QWidget*> arrowPath_;  // the window's own controls in tab order, group boxes included
  // The frame the outer size was last fitted to, and the inner size that gave.
  QSize fittedFrame_{0, 0};
  QSize fittedSize_;
};

// The one main window, set when it is created.
inline TForm1* Form1 = nullptr;

}  // namespace dunmere
