// Prints the window as the window description lays it out, for the scripts
// that drive a front-end's window from outside and compare what they see:
//
//   window_layout [PIXELS_PER_INCH TEXT_HEIGHT FIELD_HEIGHT]
//
// for a screen of PIXELS_PER_INCH (96) on which "0" in the window font is
// TEXT_HEIGHT (13) pixels high and a field FIELD_HEIGHT (28) high. A
// label's size follows its caption, which this tool cannot measure: it
// prints the definition's proportions. Lines:
//
//   window LEFT TOP WIDTH HEIGHT      the outer rectangle, frame included
//   extent WIDTH HEIGHT               the scroll range
//   NAME LEFT TOP WIDTH HEIGHT        each control, in the client area
//   tab NAME...                       the tab ring from the first focus
//   arrows NAME...                    the arrow path
#include <cstdio>
#include <cstdlib>

#include "focus.h"
#include "layout.h"

namespace {

using namespace dunmere;

class GivenScreen : public ScreenMeasure {
 public:
  GivenScreen(int pixelsPerInch, int textHeight, int fieldHeight)
      : pixelsPerInch_(pixelsPerInch), textHeight_(textHeight), fieldHeight_(fieldHeight) {}
  int PixelsPerInch() const override { return pixelsPerInch_; }
  int TextHeight(const Font&) const override { return textHeight_; }
  Size CaptionSize(const Font&, std::string_view caption) const override {
    for (const ControlDefinition& control : kControls) {
      if (control.kind == ControlKind::Label && caption == control.text) {
        return {(control.place.width * textHeight_ + 6) / 13, textHeight_};
      }
    }
    return {0, textHeight_};
  }
  int FieldHeight(const Font&) const override { return fieldHeight_; }

 private:
  int pixelsPerInch_, textHeight_, fieldHeight_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 && argc != 4) {
    std::fprintf(stderr, "usage: window_layout [PIXELS_PER_INCH TEXT_HEIGHT FIELD_HEIGHT]\n");
    return 2;
  }
  const int pixelsPerInch = argc == 4 ? std::atoi(argv[1]) : 96;
  const int textHeight = argc == 4 ? std::atoi(argv[2]) : 13;
  const int fieldHeight = argc == 4 ? std::atoi(argv[3]) : 28;
  if (pixelsPerInch <= 0 || textHeight <= 0 || fieldHeight <= 0) {
    std::fprintf(stderr, "window_layout: the measures are positive whole numbers\n");
    return 2;
  }
  const WindowLayout layout = LayOut(GivenScreen(pixelsPerInch, textHeight, fieldHeight));
  std::printf("window %d %d %d %d\n", kMainWindow.left, kMainWindow.top, kMainWindow.width,
              kMainWindow.height);
  std::printf("extent %d %d\n", layout.extent.width, layout.extent.height);
  for (const ControlDefinition& control : kControls) {
    const Rect rect = layout.InWindow(control.id);
    std::printf("%s %d %d %d %d\n", control.name, rect.left, rect.top, rect.width, rect.height);
  }
  std::printf("tab");
  for (Control control : kTabRing) std::printf(" %s", Definition(control).name);
  std::printf("\narrows");
  for (Control control : kArrowPath) std::printf(" %s", Definition(control).name);
  std::printf("\n");
  return std::fflush(stdout) == 0 ? 0 : 1;
}
