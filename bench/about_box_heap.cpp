// The heap in use while the about box opens and closes 3000 times: after
// the first thousand (caches of fonts, icons and the window system filled),
// the change per opening should be about zero. Run under a real X server:
//   tools/with-xvfb.sh build/bin/about_box_heap
#include <malloc.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "about_box.h"
#include "form1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  dunmere::TForm1 form;
  form.show();
  constexpr int kOpenings = 3000;
  std::size_t inUse[3] = {};
  for (int i = 1; i <= kOpenings; ++i) {
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    dunmere::ShowAboutBox(&form);
    if (i % 1000 == 0) inUse[i / 1000 - 1] = mallinfo2().uordblks;
  }
  std::printf(
      "heap in use: %zu bytes after 1000 openings, %+ld bytes an opening from 1000 to 2000, "
      "%+ld from 2000 to 3000\n",
      inUse[0], static_cast<long>(inUse[1] - inUse[0]) / 1000,
      static_cast<long>(inUse[2] - inUse[1]) / 1000);
  return 0;
}
