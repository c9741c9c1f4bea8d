/*
 * Answers the layout's measuring questions from Qt's font metrics and an unshown line edit,
 * building the font through DefinitionFont each time so that the measurements agree.
 */
#include "screen_measure.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>

namespace dunmere {

QFont DefinitionFont(const Font& font) {
  QFont qtFont;
  QStringList faces;
  for (const char* face : kFaces) faces.append(QString::fromUtf8(face));
  qtFont.setFamilies(faces);
  // Qt needs a pixel size above zero, so the height must come in negative: -13 gives 13 pixels.
  qtFont.setPixelSize(-font.height);
  qtFont.setBold(font.bold);
  return qtFont;
}

int QtScreenMeasure::PixelsPerInch() const {
  // Without a screen the layout is measured at 96.
  return screen_ != nullptr ? qRound(screen_->logicalDotsPerInchY()) : 96;
}

int QtScreenMeasure::TextHeight(const Font& font) const {
  return QFontMetrics(DefinitionFont(font)).height();
}

Size QtScreenMeasure::CaptionSize(const Font& font, std::string_view caption) const {
  // Line breaks count as spaces here; the length is passed because a string_view need not end in a
  // null.
  const QSize size =
      QFontMetrics(DefinitionFont(font))
          .size(Qt::TextSingleLine,
                QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  return {size.width(), size.height()};
}

int QtScreenMeasure::FieldHeight(const Font& font) const {
  // As high as a line edit makes itself for the font, in this style.
  QLineEdit field;
  field.setFont(DefinitionFont(font));
  return field.sizeHint().height();
}

}  // namespace dunmere
