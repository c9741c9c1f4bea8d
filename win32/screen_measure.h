// The screen as the window description's layout measures it, through GDI,
// and the fonts of the layout.
#pragma once

#include <windows.h>

#include "layout.h"

namespace dunmere {

// A font of the layout in the definition's face (kFaces); GDI puts the
// face that Windows substitutes for it where it is missing.
HFONT CreateDefinitionFont(const Font& font);

// Measures texts in fonts on the screen, through one device context.
class GdiScreenMeasure : public ScreenMeasure {
 public:
  GdiScreenMeasure();
  ~GdiScreenMeasure() override;
  GdiScreenMeasure(const GdiScreenMeasure&) = delete;
  GdiScreenMeasure& operator=(const GdiScreenMeasure&) = delete;

  int PixelsPerInch() const override;
  int TextHeight(const Font& font) const override;
  Size CaptionSize(const Font& font, std::string_view caption) const override;
  int FieldHeight(const Font& font) const override;

  // The size of `text` in `font`, an existing font.
  SIZE TextSize(HFONT font, std::wstring_view text) const;

 private:
  // A font of the layout, made once for all the measures taken with it.
  HFONT Made(const Font& font) const;

  HDC dc_;
  HGDIOBJ original_;  // the context's own font, put back before it is released
  mutable Font madeFor_{0, false};
  mutable HFONT made_ = nullptr;
};

}  // namespace dunmere
