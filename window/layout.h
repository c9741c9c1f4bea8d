// The window laid out on a screen: every control's place and font, and the
// scroll range, from the definition, by the scaling rule, from what the
// front-end measures on its screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "window_definition.h"

namespace dunmere {

struct Font {
  int height;  // negative: the character height in pixels
  bool bold;
  friend bool operator==(const Font&, const Font&) = default;
};

struct Size {
  int width, height;
  friend bool operator==(const Size&, const Size&) = default;
};

// What the layout needs to know of a screen and its toolkit's fonts and
// controls, in the definition's face (kFaces).
class ScreenMeasure {
 public:
  virtual ~ScreenMeasure() = default;
  virtual int PixelsPerInch() const = 0;
  // The height of the text "0" in `font`.
  virtual int TextHeight(const Font& font) const = 0;
  // The size of a one-line caption in `font`: a label's size follows it.
  virtual Size CaptionSize(const Font& font, std::string_view caption) const = 0;
  // The height of a one-line field showing its text in `font`.
  virtual int FieldHeight(const Font& font) const = 0;
};

// How the controls stand: as the definition places them, or for a screen
// narrower than that, one converter above the other in a column with
// "about" and "ciao" below them, and no text smaller than
// kLeastStackedTextPixels, so that a phone shows the window legible at
// full size instead of shrinking it.
enum class Arrangement : std::uint8_t { AsDefined, Stacked };
inline constexpr int kLeastStackedTextPixels = 12;

struct WindowLayout {
  Arrangement arrangement;
  int pixelsPerInch;
  int textHeight;             // of "0" in the window font: the scale is textHeight / 13
  std::array<Font, 3> fonts;  // by FontRole
  std::array<Rect, kControlCount> places;  // in the parent's client area
  Size extent;  // the scroll range: the right and bottom edges of the outermost controls

  const Font& FontOf(Control control) const {
    return fonts[static_cast<std::size_t>(Definition(control).font)];
  }
  const Rect& Place(Control control) const { return places[Index(control)]; }
  // The place in the window's client area, for a control inside a group box too.
  Rect InWindow(Control control) const;
};

// The scaling rule: with the screen at 96 pixels per inch the window font
// is that of the definition, else its height follows the resolution (and
// stacked, it is at least kLeastStackedTextPixels high). When "0" is then
// not 13 pixels high in it, every control is scaled by its height H / 13,
// and the fonts of their own by their point size; a field's height follows
// its font. A label's size follows its caption throughout, and a button
// grows about its centre where its caption would not fit in it (a user's
// own letter spacing or least font size can make it so).
WindowLayout LayOut(const ScreenMeasure& screen, Arrangement arrangement = Arrangement::AsDefined);

// The window for a screen that leaves `room` pixels across for its client
// area: as defined where that holds it, stacked where it does not.
WindowLayout LayOutFor(const ScreenMeasure& screen, int room);

// The window on a phone's screen (one that is touched, not pointed at),
// which leaves `room` for its client area: as large as the room holds it,
// its text and controls grown by the scaling rule, as on a screen of a
// higher resolution. That is the largest window font whose window
// (LayOutFor) fits across the room, and down it as well, except that it is
// never less than `leastAcross` wide where the room is that wide: a phone
// held upright scrolls down rather than show a narrow window. Never
// smaller than LayOutFor(screen, room.width); ForTouch, for its buttons.
WindowLayout LayOutToFill(const ScreenMeasure& screen, Size room, int leastAcross);
// How wide a window on a phone held upright is at the least, in percent of
// the screen's width.
inline constexpr int kLeastUprightPercent = 85;
// How high a button on a phone is at the least, so that a finger hits it.
inline constexpr int kTouchTarget = 44;
// The layout with its buttons grown about their centres to kTouchTarget
// high where they are lower.
WindowLayout ForTouch(WindowLayout layout);

// The client area that holds the laid-out controls as the definition
// places them: the scroll range, and right of it and below it the margins
// that the outermost controls keep at the left and the top. (A desktop
// window has its outer size instead, from the definition.)
Size ClientArea(const WindowLayout& layout);

// The scroll position along one axis that shows the part of the window's
// contents from `start` to `end` in a view `page` pixels long, now scrolled
// to `position`: the same while that part shows whole, else the nearest
// that shows it (its start, where it is longer than the view). A control
// that takes the focus is scrolled into view so, so that the focus never
// rests where it cannot be seen.
int ScrollToShow(int position, int page, int start, int end);

// Where the Windows window scrolls by steps (a window smaller than its
// contents; Qt's scroll area and the page scroll by their toolkit's): a line
// of scrolling moves this many pixels, and a notch of the wheel this many
// lines where the desktop says none.
inline constexpr int kScrollLinePixels = 8;
inline constexpr int kWheelLines = 3;

// Where a window of `outer` size (frame included) opens in the centre of
// `workArea`, the part of a monitor that no taskbar or panel covers: its
// top-left corner. Message boxes open so, in the centre of their owner's
// monitor.
struct Point {
  int x, y;
  friend bool operator==(const Point&, const Point&) = default;
};
Point CentredIn(const Rect& workArea, Size outer);

// A message box's text stands on one line unless that is wider than this
// on a screen `screenWidth` pixels wide (half of it), and is wrapped at
// this width then.
constexpr int LongestMessageLine(int screenWidth) { return screenWidth / 2; }

// A message box's button, at the least: the desktop's standard width, and
// high enough for a finger's target (24 pixels).
inline constexpr Size kMessageBoxButton{75, 25};

}  // namespace dunmere
