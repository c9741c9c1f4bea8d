// The desktop program in-process, on Qt's offscreen platform (or the window
// system a test command names), driven through its real widgets: what the
// tests of each part share.
#pragma once

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "application.h"
#include "colours.h"
#include "field_tip.h"
#include "focus.h"
#include "layout.h"
#include "main_window.h"
#include "message_box.h"
#include "number_field.h"
#include "number_format.h"
#include "screen_measure.h"
#include "screen_scaling.h"
#include "session_end.h"
#include "support/field_scenarios.h"
#include "title.h"

namespace dunmere {

// Runs `inspect` on the modal window that `open` brings up, which must
// then close it; a modal window left open is closed after a while so that
// a failing test does not hang.
inline void WithModal(const std::function<void()>& open,
                      const std::function<void(QMessageBox&)>& inspect) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = true;
    inspect(*box);
  });
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  safety.start(5000);
  open();
  EXPECT_TRUE(seen) << "no modal window opened";
  EXPECT_TRUE(safety.isActive()) << "the modal window did not close";
}

// Runs the event loop, which ends as the last window closes, with `end`
// as its first step; returns the loop's exit code, or 1 if it has not ended
// within 5 seconds.
inline int ExecEndedBy(const std::function<void()>& end) {
  QApplication::setQuitOnLastWindowClosed(true);
  QTimer::singleShot(0, end);
  QTimer notEnded;  // ends with the call, so it cannot reach into a later test
  notEnded.setSingleShot(true);
  QObject::connect(&notEnded, &QTimer::timeout, [] { QApplication::exit(1); });
  notEnded.start(5000);
  const int code = QApplication::exec();
  QApplication::setQuitOnLastWindowClosed(false);
  return code;
}

// The window's one tip below a field: the text it shows, or an empty text
// where none shows.
inline QString TipShown() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* tip = qobject_cast<FieldTip*>(window); tip != nullptr && tip->isVisible())
      return tip->text();
  }
  return {};
}
inline void HideTip() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* tip = qobject_cast<FieldTip*>(window)) tip->Hide();
  }
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadNumberFormatSettings(".");
    form_ = std::make_unique<MainWindow>();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  MainWindow& form() { return *form_; }
  QWidget* Focus() const { return QApplication::focusWidget(); }

  std::unique_ptr<MainWindow> form_;
};

}  // namespace dunmere
