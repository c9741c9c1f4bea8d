#include "layout.h"

#include <algorithm>

#include "screen_scaling.h"

namespace dunmere {

Rect Form1Layout::InWindow(Control control) const {
  Rect rect = Place(control);
  if (const auto parent = Definition(control).parent) {
    rect.left += Place(*parent).left;
    rect.top += Place(*parent).top;
  }
  return rect;
}

Form1Layout LayOut(const ScreenMeasure& screen) {
  Form1Layout layout{};
  layout.pixelsPerInch = screen.PixelsPerInch();
  const FontDefinition& windowFont = kFonts[static_cast<std::size_t>(FontRole::Window)];
  layout.fonts[0] = {WindowFontHeightFor(windowFont.height, layout.pixelsPerInch), windowFont.bold};
  layout.textHeight = screen.TextHeight(layout.fonts[0]);
  const bool scaled = layout.textHeight != kDesignedTextHeight;
  for (std::size_t role = 1; role < kFonts.size(); ++role) {
    const FontDefinition& own = kFonts[role];
    layout.fonts[role] = {
        scaled ? ScaleFontHeight(own.height, layout.pixelsPerInch, layout.textHeight) : own.height,
        own.bold};
  }

  for (const ControlDefinition& control : kForm1Controls) {
    Rect& rect = layout.places[Index(control.id)];
    rect = scaled ? ScaleRect(control.place, layout.textHeight) : control.place;
    const Font& font = layout.FontOf(control.id);
    if (control.kind == ControlKind::Label) {
      const Size caption = screen.CaptionSize(font, control.text);
      rect.width = caption.width;
      rect.height = caption.height;
    }
    if (control.kind == ControlKind::Edit && scaled) rect.height = screen.FieldHeight(font);
  }
  for (const ControlDefinition& control : kForm1Controls) {
    const Rect rect = layout.InWindow(control.id);
    layout.extent.width = std::max(layout.extent.width, rect.Right());
    layout.extent.height = std::max(layout.extent.height, rect.Bottom());
  }
  return layout;
}

Size ClientArea(const Form1Layout& layout) {
  int left = layout.extent.width, top = layout.extent.height;
  for (const ControlDefinition& control : kForm1Controls) {
    left = std::min(left, layout.InWindow(control.id).left);
    top = std::min(top, layout.InWindow(control.id).top);
  }
  return {layout.extent.width + left, layout.extent.height + top};
}

int ScrollToShow(int position, int page, int start, int end) {
  if (start < position || end - start > page) return start;
  if (end > position + page) return end - page;
  return position;
}

Point CentredIn(const Rect& workArea, Size outer) {
  return {workArea.left + (workArea.width - outer.width) / 2,
          workArea.top + (workArea.height - outer.height) / 2};
}

}  // namespace dunmere
