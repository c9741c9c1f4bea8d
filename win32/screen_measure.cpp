#include "screen_measure.h"

#include "windows/utf16.h"

namespace dunmere {

HFONT CreateDefinitionFont(const Font& font) {
  static const std::wstring face = Widen(kFaces.front());
  return CreateFontW(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

GdiScreenMeasure::GdiScreenMeasure()
    : dc_(GetDC(nullptr)), original_(GetCurrentObject(dc_, OBJ_FONT)) {}

GdiScreenMeasure::~GdiScreenMeasure() {
  SelectObject(dc_, original_);
  if (made_ != nullptr) DeleteObject(made_);
  ReleaseDC(nullptr, dc_);
}

HFONT GdiScreenMeasure::Made(const Font& font) const {
  if (made_ == nullptr || !(madeFor_ == font)) {
    SelectObject(dc_, original_);
    if (made_ != nullptr) DeleteObject(made_);
    made_ = CreateDefinitionFont(font);
    madeFor_ = font;
  }
  return made_;
}

int GdiScreenMeasure::PixelsPerInch() const { return GetDeviceCaps(dc_, LOGPIXELSY); }

SIZE GdiScreenMeasure::TextSize(HFONT font, std::wstring_view text) const {
  SelectObject(dc_, font);
  SIZE size{};
  GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

int GdiScreenMeasure::TextHeight(const Font& font) const { return TextSize(Made(font), L"0").cy; }

Size GdiScreenMeasure::CaptionSize(const Font& font, std::string_view caption) const {
  const SIZE size = TextSize(Made(font), Widen(caption));
  return {size.cx, size.cy};
}

int GdiScreenMeasure::FieldHeight(const Font& font) const {
  // The font's height and room for the sunken border.
  SelectObject(dc_, Made(font));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  return metrics.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER);
}

}  // namespace dunmere
