// The tests of the Qt window, run in one application object.
#include <QApplication>

#include <gtest/gtest.h>

#include "application.h"

int main(int argc, char** argv) {
  // Offscreen unless a test command names a real window system.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  dunmere::Application application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the tests close windows many times
  return RUN_ALL_TESTS();
}
