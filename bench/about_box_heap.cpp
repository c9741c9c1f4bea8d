// The heap in use and the resident memory while the about box opens, is
// shown and painted, and is closed by Escape, 3000 times: after the first
// thousand (caches of fonts, icons and the window system filled), the change
// per opening should be about zero. Run under a real X server:
//   tools/with-xvfb.sh build/bin/about_box_heap
#include <malloc.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>

#include "main_window.h"
#include "message_box.h"

namespace {

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  dunmere::MainWindow form;
  form.show();
  constexpr int kOpenings = 3000;
  std::size_t inUse[3] = {};
  long resident[3] = {};
  for (int i = 1; i <= kOpenings; ++i) {
    QTimer::singleShot(0, [] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      // Shown by the window system and painted, as a user sees it, then
      // closed by key.
      (void)QTest::qWaitForWindowExposed(box, 1000);
      box->repaint();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    form.ShowAboutBox();
    if (i % 1000 == 0) {
      inUse[i / 1000 - 1] = mallinfo2().uordblks;
      resident[i / 1000 - 1] = ResidentKb();
    }
  }
  std::printf(
      "heap in use: %zu bytes after 1000 openings, %+ld bytes an opening from 1000 to 2000, "
      "%+ld from 2000 to 3000\n"
      "resident: %ld kB after 1000 openings, %+ld kB from 1000 to 2000, %+ld kB from 2000 to "
      "3000\n",
      inUse[0], static_cast<long>(inUse[1] - inUse[0]) / 1000,
      static_cast<long>(inUse[2] - inUse[1]) / 1000, resident[0], resident[1] - resident[0],
      resident[2] - resident[1]);
  return 0;
}
