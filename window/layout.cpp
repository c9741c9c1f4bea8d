#include "layout.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "screen_scaling.h"

namespace dunmere {

Rect WindowLayout::InWindow(Control control) const {
  Rect rect = Place(control);
  if (const auto parent = Definition(control).parent) {
    rect.left += Place(*parent).left;
    rect.top += Place(*parent).top;
  }
  return rect;
}

namespace {

// What a button keeps free around its caption, on each side: its frame.
constexpr Size kButtonCaptionMargin{2, 1};

void Move(Rect& rect, int dx, int dy) {
  rect.left += dx;
  rect.top += dy;
}

// A button at least as large as its caption and its margins, grown about
// its centre.
void HoldCaption(Rect& rect, Size caption) {
  const int width = caption.width + 2 * kButtonCaptionMargin.width;
  const int height = caption.height + 2 * kButtonCaptionMargin.height;
  if (rect.width < width) {
    // Half the growth goes to the left, an odd pixel to the right: from 75 to 80 wide, the left
    // edge moves 2 and the right edge 3.
    rect.left -= (width - rect.width) / 2;
    rect.width = width;
  }
  if (rect.height < height) {
    rect.top -= (height - rect.height) / 2;
    rect.height = height;
  }
}

// The converters one above the other, each with the controls that belong
// to it, in the column of the leftmost; below them the controls that belong
// to none, centred under the column. Each keeps the gap that the window
// keeps between the converters and those controls.
void Stack(WindowLayout& layout) {
  std::array<Control, kControlCount> groups{};
  std::size_t groupCount = 0;
  int groupsBottom = 0, looseTop = layout.extent.height, looseLeft = layout.extent.width,
      looseRight = 0;
  for (const ControlDefinition& control : kControls) {
    const Rect& place = layout.Place(control.id);
    if (control.parent) continue;
    if (control.kind == ControlKind::GroupBox) {
      groups[groupCount++] = control.id;
      groupsBottom = std::max(groupsBottom, place.Bottom());
    } else if (!GroupOf(control.id)) {
      looseTop = std::min(looseTop, place.top);
      looseLeft = std::min(looseLeft, place.left);
      looseRight = std::max(looseRight, place.Right());
    }
  }
  // From the left (an insertion sort: there are two).
  for (std::size_t i = 1; i < groupCount; ++i) {
    for (std::size_t j = i;
         j > 0 && layout.Place(groups[j]).left < layout.Place(groups[j - 1]).left; --j) {
      std::swap(groups[j], groups[j - 1]);
    }
  }
  const int gap = looseTop - groupsBottom;
  const Rect column = layout.Place(groups[0]);
  int bottom = column.Bottom();
  for (std::size_t i = 1; i < groupCount; ++i) {
    const Rect group = layout.Place(groups[i]);
    const int dx = column.left - group.left, dy = bottom + gap - group.top;
    for (const ControlDefinition& control : kControls) {
      if (!control.parent && (control.id == groups[i] || GroupOf(control.id) == groups[i])) {
        Move(layout.places[Index(control.id)], dx, dy);
      }
    }
    bottom = group.Bottom() + dy;
  }
  const int dx = column.left + (column.width - (looseRight - looseLeft)) / 2 - looseLeft;
  const int dy = bottom + gap - looseTop;
  for (const ControlDefinition& control : kControls) {
    if (!control.parent && control.kind != ControlKind::GroupBox && !GroupOf(control.id)) {
      Move(layout.places[Index(control.id)], dx, dy);
    }
  }
}

Size Extent(const WindowLayout& layout) {
  Size extent{0, 0};
  for (const ControlDefinition& control : kControls) {
    const Rect rect = layout.InWindow(control.id);
    extent.width = std::max(extent.width, rect.Right());
    extent.height = std::max(extent.height, rect.Bottom());
  }
  return extent;
}

}  // namespace

WindowLayout LayOut(const ScreenMeasure& screen, Arrangement arrangement) {
  WindowLayout layout{};
  layout.arrangement = arrangement;
  layout.pixelsPerInch = screen.PixelsPerInch();
  const bool stacked = arrangement == Arrangement::Stacked;
  const int least = stacked ? kLeastStackedTextPixels : 0;
  const FontDefinition& windowFont = kFonts[static_cast<std::size_t>(FontRole::Window)];
  layout.fonts[0] = {
      -std::max(-WindowFontHeightFor(windowFont.height, layout.pixelsPerInch), least),
      windowFont.bold};
  layout.textHeight = screen.TextHeight(layout.fonts[0]);
  const bool scaled = layout.textHeight != kDesignedTextHeight;
  for (std::size_t role = 1; role < kFonts.size(); ++role) {
    const FontDefinition& own = kFonts[role];
    const int height =
        scaled ? ScaleFontHeight(own.height, layout.pixelsPerInch, layout.textHeight) : own.height;
    layout.fonts[role] = {-std::max(-height, least), own.bold};
  }

  for (const ControlDefinition& control : kControls) {
    Rect& rect = layout.places[Index(control.id)];
    rect = scaled ? ScaleRect(control.place, layout.textHeight) : control.place;
    const Font& font = layout.FontOf(control.id);
    if (control.kind == ControlKind::Label) {
      const Size caption = screen.CaptionSize(font, control.text);
      rect.width = caption.width;
      rect.height = caption.height;
    }
    if (control.kind == ControlKind::Button)
      HoldCaption(rect, screen.CaptionSize(font, control.text));
    if (control.kind == ControlKind::Edit && scaled) rect.height = screen.FieldHeight(font);
  }
  layout.extent = Extent(layout);
  if (stacked) {
    Stack(layout);
    layout.extent = Extent(layout);
  }
  return layout;
}

WindowLayout LayOutFor(const ScreenMeasure& screen, int room) {
  WindowLayout layout = LayOut(screen);
  if (ClientArea(layout).width > room) layout = LayOut(screen, Arrangement::Stacked);
  return layout;
}

namespace {

// A screen as if its resolution were another, with the fonts and controls
// measured as on it.
class AtResolution : public ScreenMeasure {
 public:
  AtResolution(const ScreenMeasure& screen, int pixelsPerInch)
      : screen_(screen), pixelsPerInch_(pixelsPerInch) {}
  int PixelsPerInch() const override { return pixelsPerInch_; }
  int TextHeight(const Font& font) const override { return screen_.TextHeight(font); }
  Size CaptionSize(const Font& font, std::string_view caption) const override {
    return screen_.CaptionSize(font, caption);
  }
  int FieldHeight(const Font& font) const override { return screen_.FieldHeight(font); }

 private:
  const ScreenMeasure& screen_;
  int pixelsPerInch_;
};

}  // namespace

WindowLayout ForTouch(WindowLayout layout) {
  constexpr Size kLeast{0, kTouchTarget - 2 * kButtonCaptionMargin.height};
  for (const ControlDefinition& control : kControls) {
    if (control.kind == ControlKind::Button) HoldCaption(layout.places[Index(control.id)], kLeast);
  }
  layout.extent = Extent(layout);
  return layout;
}

WindowLayout LayOutToFill(const ScreenMeasure& screen, Size room, int leastAcross) {
  const int least = std::min(leastAcross, room.width);
  // Each arrangement at the screen's own resolution: a larger font grows
  // the window in proportion, give or take a pixel's rounding, which
  // foretells the font that fits.
  const int designed = kFonts[static_cast<std::size_t>(FontRole::Window)].height;
  int foretold = 0, largestFont = 0;
  for (const Arrangement arrangement : {Arrangement::AsDefined, Arrangement::Stacked}) {
    const WindowLayout layout = LayOut(screen, arrangement);
    const Size client = ClientArea(layout);
    const double font = -layout.fonts[0].height;
    const double across = font * room.width / client.width;
    largestFont = std::max(largestFont, static_cast<int>(across) + 2);
    foretold = std::max(
        foretold, static_cast<int>(std::min(across, std::max(font * room.height / client.height,
                                                             font * least / client.width))));
  }
  // The resolutions at which the window font grows by a pixel, from the
  // screen's own on, as far as a window of that font could fit across.
  std::array<int, 256> resolutions{};
  std::size_t count = 0;
  for (int ppi = screen.PixelsPerInch() + 1;
       count < resolutions.size() && -WindowFontHeightFor(designed, ppi) <= largestFont; ++ppi) {
    if (WindowFontHeightFor(designed, ppi) != WindowFontHeightFor(designed, ppi - 1)) {
      resolutions[count++] = ppi;
    }
  }
  // Each laid out once, the screen's own resolution before them (−1).
  const WindowLayout own = ForTouch(LayOutFor(screen, room.width));
  std::vector<std::optional<WindowLayout>> laidOut(count);
  const auto layOutAt = [&](std::ptrdiff_t index) -> const WindowLayout& {
    if (index < 0) return own;
    auto& layout = laidOut[static_cast<std::size_t>(index)];
    if (!layout) layout = ForTouch(LayOutFor(AtResolution(screen, resolutions[index]), room.width));
    return *layout;
  };
  // A window fits when it fits the room, across and down, or across where
  // it is the first that is the least width wide: a larger font never fits
  // where a smaller one does not.
  const auto fits = [&](std::ptrdiff_t index) {
    const Size client = ClientArea(layOutAt(index));
    if (client.width > room.width) return false;
    return client.height <= room.height ||
           (index >= 0 && ClientArea(layOutAt(index - 1)).width < least);
  };
  // From the font foretold, up or down to the largest that fits.
  std::ptrdiff_t index = -1;
  while (index + 1 < static_cast<std::ptrdiff_t>(count) &&
         -WindowFontHeightFor(designed, resolutions[index + 1]) <= foretold) {
    ++index;
  }
  if (fits(index)) {
    while (index + 1 < static_cast<std::ptrdiff_t>(count) && fits(index + 1)) ++index;
  } else {
    while (index >= 0 && !fits(index)) --index;
  }
  return layOutAt(index);
}

Size ClientArea(const WindowLayout& layout) {
  int left = layout.extent.width, top = layout.extent.height;
  for (const ControlDefinition& control : kControls) {
    left = std::min(left, layout.InWindow(control.id).left);
    top = std::min(top, layout.InWindow(control.id).top);
  }
  return {layout.extent.width + left, layout.extent.height + top};
}

int ScrollToShow(int position, int page, int start, int end) {
  // With position 50 and page 100, a part from 20 to 40 gives 20, one from 120 to 170 gives 70,
  // and one from 60 to 90 leaves 50.
  if (start < position || end - start > page) return start;
  if (end > position + page) return end - page;
  return position;
}

Point CentredIn(const Rect& workArea, Size outer) {
  // The area's own left and top are added because a monitor need not start at 0: left 1920, width
  // 1000 and an outer width of 400 give 2220.
  return {workArea.left + (workArea.width - outer.width) / 2,
          workArea.top + (workArea.height - outer.height) / 2};
}

}  // namespace dunmere
