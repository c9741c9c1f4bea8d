// Build helper: writes the program icon as a PNG file for the desktop's icon theme.
#include <QGuiApplication>
#include <QImage>

#include "dunmere.xpm"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return QImage(dunmere_xpm).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
