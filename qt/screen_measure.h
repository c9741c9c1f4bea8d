// The screen as the window description's layout measures it, in Qt's fonts
// and line edits.
#pragma once

#include <QFont>

#include "layout.h"

class QScreen;

namespace dunmere {

// A font of the layout in the definition's face, or the first fallback face
// the desktop has (kFaces).
QFont DefinitionFont(const Font& font);

class QtScreenMeasure : public ScreenMeasure {
 public:
  explicit QtScreenMeasure(const QScreen* screen) : screen_(screen) {}

  int PixelsPerInch() const override;
  int TextHeight(const Font& font) const override;
  Size CaptionSize(const Font& font, std::string_view caption) const override;
  int FieldHeight(const Font& font) const override;

 private:
  const QScreen* screen_;
};

}  // namespace dunmere
