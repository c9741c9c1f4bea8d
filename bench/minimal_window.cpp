// The peers of the start-up benchmark: the least a Qt Widgets program can be,
// one empty window; and, built with WITH_TEXT, the same window with one line
// of text, which pays for loading the desktop's fonts as every window with
// text does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(425, 268);
#ifdef WITH_TEXT
  new QLabel(QStringLiteral("mm => mil"), &window);
#endif
  window.show();
  return application.exec();
}
