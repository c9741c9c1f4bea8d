// The end of a desktop session, or Ctrl+C in a terminal: SIGTERM, SIGINT
// and SIGHUP end the program in order, as a click on "ciao" does, closing an
// open dialog first, so that it exits with 0 and no signal status. So does a
// main window that another X client destroys.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QSocketNotifier;
class QWidget;

namespace dunmere {

class SessionEnd : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // Catches the signals from here on. Called first thing, before the
  // connection to the display, which can take a while: until a SessionEnd
  // exists, a signal ends the program at once, with 0.
  static void CatchSignals();

  // Ends `mainWindow` so: by its close operation, the program with it.
  explicit SessionEnd(QWidget& mainWindow, QObject* parent = nullptr);
  ~SessionEnd() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void EndInOrder();

  QWidget& mainWindow_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace dunmere
