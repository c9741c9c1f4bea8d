#include "session_end.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include "handlers.h"
#include "session_signals.h"

namespace dunmere {

void SessionEnd::CatchSignals() { session_signals::Catch(); }

SessionEnd::SessionEnd(QWidget& mainWindow, QObject* parent)
    : QObject(parent), mainWindow_(mainWindow) {
  CatchSignals();
  QCoreApplication::instance()->installNativeEventFilter(this);
  const int descriptor = session_signals::ReadDescriptor();
  if (descriptor < 0) return;
  // A signal that came before is waiting in the socket: the notifier reports it at once.
  notifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [] { session_signals::Drain(); });
  connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::EndInOrder);
  session_signals::Listen(true);
}

bool SessionEnd::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  // Another client (a task manager, xdotool windowclose, xkill's gentler
  // kin) destroyed the main window: there is nothing left to show.
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  if (destroyed->window != mainWindow_.internalWinId()) return false;
  QCoreApplication::exit(0);
  return true;
}

SessionEnd::~SessionEnd() { session_signals::Release(); }

void SessionEnd::EndInOrder() {
  struct Calls : SessionEndCalls {
    explicit Calls(QWidget& window) : window(window) {}
    void CloseBoxes() override {
      // Their nested event loops return as if the user closed them.
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window);
            dialog != nullptr && dialog->isVisible()) {
          dialog->reject();
        }
      }
    }
    void CloseWindow() override { window.close(); }
    QWidget& window;
  } calls(mainWindow_);
  EndSession(calls);
}

}  // namespace dunmere
