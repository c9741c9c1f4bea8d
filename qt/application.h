// The application object: its title, the user's number format kept current,
// and failures that escape an input handler shown in an error box.
#pragma once

#include <QApplication>
#include <QString>

namespace dunmere {

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  // Derived from the program file's name; captions the error box.
  QString Title() const { return title_; }

  bool notify(QObject* receiver, QEvent* event) override;

  // Failures that came while an error box was already open.
  int FailuresNotShown() const { return failuresNotShown_; }

 private:
  void ShowFailure(const QString& message);

  QString title_;
  bool failureBoxOpen_ = false;
  int failuresNotShown_ = 0;
};

}  // namespace dunmere
