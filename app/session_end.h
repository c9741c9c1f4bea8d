// The end of a desktop session, or Ctrl+C in a terminal: SIGTERM, SIGINT
// and SIGHUP end the program in order, as a click on "ciao" does, closing an
// open dialog first, so that it exits with 0 and no signal status.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace dunmere {

class SessionEnd : public QObject {
  Q_OBJECT

 public:
  explicit SessionEnd(QObject* parent = nullptr);
  ~SessionEnd() override;

 private:
  void EndInOrder();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace dunmere
