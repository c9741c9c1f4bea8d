// The application object: its title, the user's number format kept current,
// and failures that escape an input handler shown in an error box.
#pragma once

#include <QApplication>
#include <QString>

#include "handlers.h"

namespace dunmere {

class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);

  // Derived from the program file's name; captions the error box.
  QString Title() const { return title_; }

  bool notify(QObject* receiver, QEvent* event) override;

  // Failures that came while an error box was already open.
  int FailuresNotShown() const { return failureBoxes_.NotShown(); }

  // Shows a failure that escaped a handler in the error box; the program
  // goes on.
  void ShowFailure(const QString& message);

 private:
  QString title_;
  FailureBoxes failureBoxes_;
};

// Shows a failure in the application's error box.
void ShowFailureBox(const QString& message);

}  // namespace dunmere
