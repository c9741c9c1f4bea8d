#include "screen_measure.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows/utf16.h"

namespace dunmere {

namespace {

HFONT CreateFontOf(const wchar_t* face, const Font& font) {
  return CreateFontW(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

// The character heights at which `face` is drawn as designed: the sizes of a
// raster face; none for a scalable one, which has every size.
std::vector<int> RasterHeights(const std::wstring& face) {
  std::vector<int> heights;
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW* metrics, DWORD type, LPARAM found) -> int {
        if ((type & RASTER_FONTTYPE) != 0) {
          reinterpret_cast<std::vector<int>*>(found)->push_back(
              static_cast<int>(metrics->tmHeight - metrics->tmInternalLeading));
        }
        return 1;
      },
      reinterpret_cast<LPARAM>(&heights), 0);
  ReleaseDC(nullptr, dc);
  return heights;
}

// Whether the face of `heights` has a size within a pixel of the height asked.
bool HasSizeNear(const std::vector<int>& heights, const Font& font) {
  return heights.empty() || std::ranges::any_of(heights, [&font](int height) {
           return std::abs(height + font.height) <= 1;
         });
}

}  // namespace

HFONT CreateDefinitionFont(const Font& font) {
  static const std::wstring face = Widen(kFaces.front());
  // The definition's face is a raster face of a few sizes, which GDI would
  // stretch or shrink to the nearest: where it has none near the height
  // asked, the scalable face takes its place, so that the window scales as
  // its rule says.
  static const std::vector<int> sizes = RasterHeights(face);
  static const std::wstring scalable = Widen(kScalableFace);
  return CreateFontOf(HasSizeNear(sizes, font) ? face.c_str() : scalable.c_str(), font);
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
