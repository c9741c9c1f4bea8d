// Build helper: writes the program icon as a PNG file for the desktop's icon
// theme, at its own 32 × 32 pixels or scaled up to SIZE pixels square by
// repeating pixels, so that the pixel art stays sharp on large launchers.
//   icon_to_png FILE [SIZE]
#include <QGuiApplication>
#include <QImage>

#include "dunmere.xpm"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  QImage icon(dunmere_xpm);
  if (argc == 3) {
    const int size = QByteArray(argv[2]).toInt();
    if (size <= 0) return 2;
    icon = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  return icon.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
