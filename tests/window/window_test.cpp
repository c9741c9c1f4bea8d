// The window description without a toolkit: its layout by the scaling
// rule, its focus and key rules, its field rules, its colours and its
// handlers, run in every build.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "about_text.h"
#include "colours.h"
#include "field_rules.h"
#include "focus.h"
#include "handlers.h"
#include "layout.h"
#include "number_format.h"
#include "screen_scaling.h"
#include "window_controls.h"

namespace dunmere {
namespace {

// A screen whose fonts show "0" `textHeight` pixels high and whose captions
// keep the definition's proportions: "mm" 16 × 13 and "mil" 12 × 13 at 13.
// A field is as high as its font's characters and 11 pixels more.
class FakeScreen : public ScreenMeasure {
 public:
  FakeScreen(int pixelsPerInch, int textHeight)
      : pixelsPerInch_(pixelsPerInch), textHeight_(textHeight) {}

  int PixelsPerInch() const override { return pixelsPerInch_; }
  int TextHeight(const Font& font) const override {
    measured.push_back(font);
    return textHeight_;
  }
  Size CaptionSize(const Font&, std::string_view caption) const override {
    const int designedWidth = caption == "mm" ? 16 : 12;
    return {(designedWidth * textHeight_ + 6) / 13, textHeight_};
  }
  int FieldHeight(const Font& font) const override { return 11 - font.height; }

  mutable std::vector<Font> measured;

 private:
  int pixelsPerInch_, textHeight_;
};

TEST(Layout, AtTheDesignedResolutionEveryControlStandsAsDefined) {
  const FakeScreen screen(96, 13);
  const WindowLayout layout = LayOut(screen);
  ASSERT_EQ(screen.measured, (std::vector<Font>{{-11, false}}));
  EXPECT_EQ(layout.fonts, (std::array<Font, 3>{{{-11, false}, {-16, true}, {-13, false}}}));
  for (const ControlDefinition& control : kControls) {
    EXPECT_EQ(layout.Place(control.id), control.place) << control.name;
  }
  // The labels stand in their group boxes, right of their fields.
  EXPECT_EQ(layout.InWindow(Control::MillimetreInputUnit), (Rect{160, 40, 16, 13}));
  EXPECT_EQ(layout.InWindow(Control::MilResultUnit), (Rect{160, 88, 12, 13}));
  EXPECT_EQ(layout.InWindow(Control::MilInputUnit), (Rect{368, 40, 12, 13}));
  EXPECT_EQ(layout.InWindow(Control::MillimetreResultUnit), (Rect{368, 88, 16, 13}));
  // The scroll range: GroupBox2's right edge, the bottom of "about" and "ciao".
  EXPECT_EQ(layout.extent, (Size{401, 217}));
  // With the margins of GroupBox1 (left) and the group boxes (top) beyond it.
  EXPECT_EQ(ClientArea(layout), (Size{417, 225}));
}

// The window at 120, 144 and 192 pixels per inch, worked out by hand from
// the scaling rule: the window font −11 × R / 96; H, the height of "0" in
// it; every control's left, top, right and bottom edges × H / 13; a font of
// its own through its point size, × H / 13. Each rounded to the nearest whole
// number, halves away from zero. A label's size follows its caption, a
// field's height its font.
struct ScaledWindow {
  int dpi, textHeight;
  std::array<Font, 3> fonts;
  std::map<Control, Rect> places;  // in the window's client area
};

// clang-format off
const ScaledWindow kScaledWindows[] = {
    {120, 16, {{{-14, false}, {-20, true}, {-17, false}}},
     {{Control::MilToMmGroup, {276, 10, 218, 208}}, {Control::MillimetreResultUnit, {453, 108, 20, 16}},
      {Control::MilInputUnit, {453, 49, 15, 16}},      {Control::MmToMilGroup, {20, 10, 218, 208}},
      {Control::MillimetreInputUnit, {197, 49, 20, 16}},      {Control::MilResultUnit, {197, 108, 15, 16}},
      {Control::MillimetreInput, {39, 39, 149, 31}},     {Control::MilResult, {39, 98, 149, 31}},
      {Control::MmToMilButton, {69, 167, 92, 31}},     {Control::AboutButton, {148, 236, 92, 31}},
      {Control::MilInput, {295, 39, 149, 31}},    {Control::MillimetreResult, {295, 98, 149, 31}},
      {Control::MilToMmButton, {325, 167, 92, 31}},    {Control::CloseButton, {276, 236, 92, 31}}}},
    {144, 20, {{{-17, false}, {-24, true}, {-22, false}}},
     {{Control::MilToMmGroup, {345, 12, 272, 260}}, {Control::MillimetreResultUnit, {567, 135, 25, 20}},
      {Control::MilInputUnit, {567, 61, 18, 20}},      {Control::MmToMilGroup, {25, 12, 272, 260}},
      {Control::MillimetreInputUnit, {247, 61, 25, 20}},      {Control::MilResultUnit, {247, 135, 18, 20}},
      {Control::MillimetreInput, {49, 49, 186, 35}},     {Control::MilResult, {49, 123, 186, 35}},
      {Control::MmToMilButton, {86, 209, 116, 39}},    {Control::AboutButton, {185, 295, 115, 39}},
      {Control::MilInput, {369, 49, 186, 35}},    {Control::MillimetreResult, {369, 123, 186, 35}},
      {Control::MilToMmButton, {406, 209, 116, 39}},   {Control::CloseButton, {345, 295, 115, 39}}}},
    {192, 25, {{{-22, false}, {-32, true}, {-27, false}}},
     {{Control::MilToMmGroup, {431, 15, 340, 325}}, {Control::MillimetreResultUnit, {708, 169, 31, 25}},
      {Control::MilInputUnit, {708, 77, 23, 25}},      {Control::MmToMilGroup, {31, 15, 340, 325}},
      {Control::MillimetreInputUnit, {308, 77, 31, 25}},      {Control::MilResultUnit, {308, 169, 23, 25}},
      {Control::MillimetreInput, {62, 62, 232, 43}},     {Control::MilResult, {62, 154, 232, 43}},
      {Control::MmToMilButton, {108, 262, 144, 48}},   {Control::AboutButton, {231, 369, 144, 48}},
      {Control::MilInput, {462, 62, 232, 43}},    {Control::MillimetreResult, {462, 154, 232, 43}},
      {Control::MilToMmButton, {508, 262, 144, 48}},   {Control::CloseButton, {431, 369, 144, 48}}}},
};
// clang-format on

TEST(Layout, TheScalingRuleFollowsTheTextHeight) {
  // At the designed height nothing changes.
  EXPECT_EQ(ScaleRect({224, 8, 177, 169}, 13), (Rect{224, 8, 177, 169}));
  // Edges are scaled, so neighbours stay neighbours: 16/13.
  EXPECT_EQ(ScaleRect({32, 32, 121, 28}, 16), (Rect{39, 39, 149, 35}));
  EXPECT_EQ(ScaleRect({56, 136, 75, 25}, 26), (Rect{112, 272, 150, 50}));
  // Halves round away from zero: 5 × 13/26 = 2.5 gives 3.
  EXPECT_EQ(MulDivRounded(5, 13, 26), 3);
  EXPECT_EQ(MulDivRounded(-5, 13, 26), -3);
  // The window font at 120 pixels per inch: −11 × 120/96 = −13.75 gives −14.
  EXPECT_EQ(WindowFontHeightFor(-11, 120), -14);
  EXPECT_EQ(WindowFontHeightFor(-11, 96), -11);
  // Own fonts go through their point size: −16 px at 96 is 12 pt; × 16/13
  // gives 15 pt, back to −20 px.
  EXPECT_EQ(ScaleFontHeight(-16, 96, 16), -20);
  EXPECT_EQ(ScaleFontHeight(-13, 96, 13), -13);
}

TEST(Layout, AtHigherResolutionsByTheScalingRuleWorkedOutByHand) {
  for (const ScaledWindow& expected : kScaledWindows) {
    SCOPED_TRACE(expected.dpi);
    const FakeScreen screen(expected.dpi, expected.textHeight);
    const WindowLayout layout = LayOut(screen);
    // "0" is measured in the window font that follows the resolution.
    ASSERT_FALSE(screen.measured.empty());
    EXPECT_EQ(screen.measured.front(), expected.fonts[0]);
    EXPECT_EQ(layout.textHeight, expected.textHeight);
    EXPECT_EQ(layout.fonts, expected.fonts);
    for (const ControlDefinition& control : kControls) {
      EXPECT_EQ(layout.InWindow(control.id), expected.places.at(control.id)) << control.name;
    }
    EXPECT_EQ(layout.extent.width, expected.places.at(Control::MilToMmGroup).Right());
    EXPECT_EQ(layout.extent.height, expected.places.at(Control::CloseButton).Bottom());
  }
}

TEST(Layout, AWindowFontWhoseZeroIsThirteenHighScalesNothing) {
  // At 120 pixels per inch a face whose "0" stays 13 pixels high keeps the
  // definition's places and own fonts; only the window font follows.
  const WindowLayout layout = LayOut(FakeScreen(120, 13));
  EXPECT_EQ(layout.fonts[0], (Font{-14, false}));
  EXPECT_EQ(layout.fonts[1], (Font{-16, true}));
  EXPECT_EQ(layout.Place(Control::MillimetreInput), (Rect{32, 32, 121, 28}));
}

// Captions as a user's own text settings draw them: every character 9
// pixels wide (letter spacing), lines 17 pixels high (line spacing).
class SpacedScreen : public FakeScreen {
 public:
  SpacedScreen() : FakeScreen(96, 13) {}
  Size CaptionSize(const Font&, std::string_view caption) const override {
    return {9 * static_cast<int>(caption.size()), 17};
  }
};

TEST(Layout, AButtonGrowsAboutItsCentreToHoldItsCaption) {
  const WindowLayout layout = LayOut(SpacedScreen());
  // "mm => mil" is 81 wide and keeps 2 pixels either side: 85, 10 more
  // than the definition's 75, 5 of them to the left.
  EXPECT_EQ(layout.Place(Control::MmToMilButton), (Rect{51, 136, 85, 25}));
  EXPECT_EQ(layout.Place(Control::MilToMmButton), (Rect{259, 136, 85, 25}));
  // "about" (45 + 4) and "ciao" fit as they stand, in height too (17 + 2).
  EXPECT_EQ(layout.Place(Control::AboutButton), (Rect{120, 192, 75, 25}));
  EXPECT_EQ(layout.Place(Control::MilInputUnit), (Rect{144, 32, 27, 17}));
}

// Stacked on a screen of 96 pixels per inch whose "0" is 14 pixels high in
// the window font raised to 12 pixels, worked out by hand: every edge
// × 14/13 as for a scaled window, own fonts through their point size (12 pt
// × 14/13 gives 13 pt, −17 px; 10 pt gives 11 pt, −15 px). GroupBox2 then
// moves into GroupBox1's column, its own controls with it, the gap below
// GroupBox1 that "about" and "ciao" kept below both (207 − 191 = 16); those
// two, 129 to 322, are centred under the column (17 to 208) below that.
TEST(Layout, StackedTheConvertersStandInOneColumnWithNoTextUnderTwelvePixels) {
  const FakeScreen screen(96, 14);
  const WindowLayout layout = LayOut(screen, Arrangement::Stacked);
  EXPECT_EQ(layout.arrangement, Arrangement::Stacked);
  ASSERT_FALSE(screen.measured.empty());
  EXPECT_EQ(screen.measured.front(), (Font{-12, false}));
  EXPECT_EQ(layout.fonts, (std::array<Font, 3>{{{-12, false}, {-17, true}, {-15, false}}}));
  // clang-format off
  const std::map<Control, Rect> expected{
      {Control::MmToMilGroup, {17, 9, 191, 182}},   {Control::MillimetreInput, {34, 34, 131, 28}},
      {Control::MilResult, {34, 86, 131, 28}},       {Control::MmToMilButton, {60, 146, 81, 27}},
      {Control::MillimetreInputUnit, {172, 43, 17, 14}},      {Control::MilResultUnit, {172, 95, 13, 14}},
      {Control::MilToMmGroup, {17, 207, 191, 182}}, {Control::MilInput, {34, 232, 131, 28}},
      {Control::MillimetreResult, {34, 284, 131, 28}},      {Control::MilToMmButton, {60, 344, 81, 27}},
      {Control::MilInputUnit, {172, 241, 13, 14}},     {Control::MillimetreResultUnit, {172, 293, 17, 14}},
      {Control::AboutButton, {16, 405, 81, 27}},     {Control::CloseButton, {128, 405, 81, 27}}};
  // clang-format on
  for (const ControlDefinition& control : kControls) {
    EXPECT_EQ(layout.InWindow(control.id), expected.at(control.id)) << control.name;
  }
  EXPECT_EQ(layout.extent, (Size{209, 432}));
  EXPECT_EQ(ClientArea(layout), (Size{225, 441}));
  // A screen whose window font is larger already keeps it.
  EXPECT_EQ(LayOut(FakeScreen(144, 20), Arrangement::Stacked).fonts[0], (Font{-17, false}));
}

// A screen whose fonts measure in proportion to their size, at any
// resolution: "0" 13 pixels high in an 11-pixel font.
class ProportionalScreen : public ScreenMeasure {
 public:
  explicit ProportionalScreen(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch) {}
  int PixelsPerInch() const override { return pixelsPerInch_; }
  int TextHeight(const Font& font) const override { return (-font.height * 13 + 5) / 11; }
  Size CaptionSize(const Font& font, std::string_view caption) const override {
    return {static_cast<int>(caption.size()) * -font.height * 7 / 11, TextHeight(font)};
  }
  int FieldHeight(const Font& font) const override { return 11 - font.height; }

 private:
  int pixelsPerInch_;
};

TEST(Layout, OnAPhoneTheWindowAsLargeAsTheScreenHoldsIt) {
  // Rooms of phones held upright (320, 360, 412 wide), with the least width
  // of a window held upright (85 % of the screen's), and sideways, where
  // none applies; a desktop's.
  const struct {
    Size room;
    int leastAcross;
    Arrangement arrangement;
  } cases[] = {
      {{302, 540}, 272, Arrangement::Stacked}, {{342, 560}, 306, Arrangement::Stacked},
      {{394, 700}, 350, Arrangement::Stacked}, {{762, 290}, 0, Arrangement::AsDefined},
      {{622, 300}, 0, Arrangement::AsDefined}, {{1262, 700}, 0, Arrangement::AsDefined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room.width);
    const WindowLayout filled = LayOutToFill(ProportionalScreen(96), c.room, c.leastAcross);
    EXPECT_EQ(filled.arrangement, c.arrangement);
    // One by one, each window font at the least resolution that gives it:
    // the largest window that fits across and down, or the first that is
    // the least width across where that is larger.
    WindowLayout chosen = ForTouch(LayOutFor(ProportionalScreen(96), c.room.width));
    bool wideEnough = false;
    for (int ppi = 97; ppi <= 480; ++ppi) {
      if (WindowFontHeightFor(-11, ppi) == WindowFontHeightFor(-11, ppi - 1)) continue;
      const WindowLayout layout = ForTouch(LayOutFor(ProportionalScreen(ppi), c.room.width));
      const Size client = ClientArea(layout);
      if (client.width > c.room.width || (client.height > c.room.height && wideEnough)) break;
      chosen = layout;
      wideEnough = client.width >= c.leastAcross;
    }
    EXPECT_EQ(filled.fonts, chosen.fonts);
    EXPECT_EQ(filled.places, chosen.places);
    EXPECT_LE(ClientArea(filled).width, c.room.width);
    EXPECT_GE(-filled.fonts[0].height, 12);
    for (Control button : {Control::MmToMilButton, Control::AboutButton, Control::MilToMmButton,
                           Control::CloseButton}) {
      EXPECT_GE(filled.Place(button).height, kTouchTarget);
    }
    // Upright, the window is wide; sideways it fits the screen's height.
    if (c.room.height > c.room.width)
      EXPECT_GE(ClientArea(filled).width, c.leastAcross);
    else
      EXPECT_LE(ClientArea(filled).height, c.room.height);
  }
}

TEST(Layout, StackedOnlyWhereTheWindowAsDefinedDoesNotFit) {
  const FakeScreen screen(96, 13);
  EXPECT_EQ(LayOutFor(screen, 417).arrangement, Arrangement::AsDefined);
  EXPECT_EQ(LayOutFor(screen, 5000).places, LayOut(screen).places);
  EXPECT_EQ(LayOutFor(screen, 416).arrangement, Arrangement::Stacked);
  EXPECT_EQ(LayOutFor(screen, 100).arrangement, Arrangement::Stacked);
}

TEST(Layout, AControlThatTakesTheFocusIsScrolledIntoView) {
  struct Case {
    int position, page, start, end, shown;
  };
  const Case cases[] = {
      {0, 200, 50, 80, 0},      // it shows whole: nothing moves
      {0, 200, 180, 230, 30},   // below the view: just enough to show its end
      {100, 200, 40, 70, 40},   // above it: its start at the view's start
      {100, 200, 90, 130, 90},  // cut at the start
      {0, 20, 50, 80, 50},      // longer than the view: its start shows
      {30, 200, 30, 230, 30},   // exactly as long as the view, showing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScrollToShow(c.position, c.page, c.start, c.end), c.shown)
        << c.position << " " << c.page << " " << c.start << " " << c.end;
  }
}

TEST(Layout, MessageBoxesOpenInTheCentreOfTheWorkArea) {
  EXPECT_EQ(CentredIn({0, 0, 1920, 1040}, {300, 120}), (Point{810, 460}));
  // A second monitor, left of the first, with a panel on top.
  EXPECT_EQ(CentredIn({-1280, 30, 1280, 994}, {281, 131}), (Point{-781, 461}));
}

TEST(Focus, TabRingArrowPathAndFirstFocus) {
  using enum Control;
  EXPECT_EQ(kTabRing, (std::array{MillimetreInput, MilResult, MmToMilButton, AboutButton, MilInput,
                                  MillimetreResult, MilToMmButton, CloseButton}));
  EXPECT_EQ(kArrowPath,
            (std::array{MillimetreInput, MilResult, MmToMilButton, MmToMilGroup, AboutButton,
                        MilInput, MillimetreResult, MilToMmButton, MilToMmGroup, CloseButton}));
  EXPECT_EQ(kFirstFocus, MillimetreInput);
  EXPECT_EQ(AlongArrowPath(CloseButton, 1), MillimetreInput);
  EXPECT_EQ(AlongArrowPath(MillimetreInput, -1), CloseButton);
  EXPECT_EQ(NextTabStop(CloseButton, false), MillimetreInput);
  EXPECT_EQ(NextTabStop(MillimetreInput, true), CloseButton);
  // From a group box, Tab goes on from its place on the path.
  EXPECT_EQ(NextTabStop(MmToMilGroup, false), AboutButton);
  EXPECT_EQ(NextTabStop(MmToMilGroup, true), MmToMilButton);
}

TEST(Focus, WhatEachKeyDoes) {
  using enum Control;
  struct Case {
    Control focused;
    Keystroke key;
    KeyResponse response;
  };
  const Case cases[] = {
      {MillimetreInput, {Key::Tab}, {KeyAction::Focus, MilResult}},
      {MillimetreInput, {Key::Tab, true}, {KeyAction::Focus, CloseButton}},
      {CloseButton, {Key::Tab}, {KeyAction::Focus, MillimetreInput}},
      {MillimetreInput, {Key::Tab, false, true}, {KeyAction::Nothing}},  // Ctrl+Tab
      {MillimetreInput, {Key::Tab, true, true}, {KeyAction::Nothing}},   // Ctrl+Shift+Tab
      {MmToMilButton,
       {Key::Tab, false, false, true},
       {KeyAction::Nothing}},  // Alt+Tab reaching the window
      {MmToMilButton, {Key::Enter}, {KeyAction::Press}},
      {MmToMilButton, {Key::Enter, true}, {KeyAction::Nothing}},  // Shift+Enter
      {MmToMilButton, {Key::Enter, false, true}, {KeyAction::Nothing}},
      {MmToMilButton, {Key::Enter, false, false, true}, {KeyAction::Nothing}},
      {MillimetreInput, {Key::Enter}, {KeyAction::Nothing}},  // no default button
      {MilResult, {Key::Escape}, {KeyAction::Nothing}},       // no cancel button
      {CloseButton, {Key::Escape}, {KeyAction::Nothing}},
      {CloseButton, {Key::Space}, {KeyAction::Toolkit}},
      {MmToMilButton, {Key::Right}, {KeyAction::Focus, MmToMilGroup}},
      {MmToMilGroup, {Key::Down}, {KeyAction::Focus, AboutButton}},
      {AboutButton, {Key::Left}, {KeyAction::Focus, MmToMilGroup}},
      {CloseButton, {Key::Down}, {KeyAction::Focus, MillimetreInput}},  // wrapping
      {MmToMilButton, {Key::Up}, {KeyAction::Focus, MilResult}},
      {MilInput, {Key::Left}, {KeyAction::Toolkit}},  // in a field the caret moves
      {MilInput, {Key::Up}, {KeyAction::CaretBackward}},
      {MilInput, {Key::Down, true}, {KeyAction::CaretForward}},
      {MilInput, {Key::PageDown}, {KeyAction::Nothing}},
      {MilInput, {Key::Printable}, {KeyAction::Toolkit}},
      {MilInput, {Key::Printable, false, false, true}, {KeyAction::Nothing}},  // Alt+x
      {MilInput, {Key::Printable, false, true, true}, {KeyAction::Toolkit}},   // AltGr
      {MilInput, {Key::Other, false, false, true}, {KeyAction::Toolkit}},      // Alt+F4
  };
  for (const Case& c : cases) {
    const KeyResponse response = OnKey(c.focused, c.key);
    EXPECT_EQ(response.action, c.response.action)
        << Definition(c.focused).name << " key " << int(c.key.key) << " shift " << c.key.shift
        << " ctrl " << c.key.control << " alt " << c.key.alt;
    if (c.response.action == KeyAction::Focus) {
      EXPECT_EQ(response.target, c.response.target) << Definition(c.focused).name;
    }
  }
}

TEST(FieldRules, AnInsertionGoesInWholeWithoutItsLineBreaksAtTheEndOrNotAtAll) {
  const std::u16string longest(kMaxFieldLength, u'7');
  struct Case {
    std::u16string given;
    std::size_t length, selected;
    Refusal refused;
    std::u16string inserted;
  };
  const Case cases[] = {
      {u"25.4\r\n", 1, 1, Refusal::None, u"25.4"},
      {u"25.4\n", 0, 0, Refusal::None, u"25.4"},
      {u"25.4\r", 0, 0, Refusal::None, u"25.4"},
      {u"25.4\n\n\r", 0, 0, Refusal::None, u"25.4"},
      // Every line break of Unicode, at the end, is dropped too.
      {u"25.4\v\f\u0085\u2028\u2029", 0, 0, Refusal::None, u"25.4"},
      {u"\r\n", 0, 0, Refusal::None, u""},
      {u"", 3, 3, Refusal::None, u""},
      // A line break anywhere but at the end would join two numbers into one.
      {u"25.4\n5", 0, 0, Refusal::LineBreak, u""},
      {u"25.4\r5", 0, 0, Refusal::LineBreak, u""},
      {u"2\r\n5.4", 0, 0, Refusal::LineBreak, u""},
      {u"\n25.4", 0, 0, Refusal::LineBreak, u""},
      {u"\r\n25.4", 0, 0, Refusal::LineBreak, u""},
      {u"25.4\v5", 0, 0, Refusal::LineBreak, u""},
      {u"25.4\f5", 0, 0, Refusal::LineBreak, u""},
      {u"25.4\u00855", 0, 0, Refusal::LineBreak, u""},
      {u"25.4\u20285", 0, 0, Refusal::LineBreak, u""},
      {u"25.4\u20295", 0, 0, Refusal::LineBreak, u""},
      // Two cells of a row, wherever the tab stands.
      {u"2.54\t3", 0, 0, Refusal::Tab, u""},
      {u"2.54\t", 0, 0, Refusal::Tab, u""},
      {u"\t2.54", 0, 0, Refusal::Tab, u""},
      {std::u16string(u"25\0.4", 5), 0, 0, Refusal::Nul, u""},
      {std::u16string(u"25.4\n\0", 6), 0, 0, Refusal::Nul, u""},
      // Line breaks at the end count nothing against the longest text.
      {longest + u"\r\n", 1, 1, Refusal::None, longest},
      {longest, 1, 0, Refusal::TooLong, u""},
      {u"7", kMaxFieldLength, 0, Refusal::TooLong, u""},
      {u"7", kMaxFieldLength, 1, Refusal::None, u"7"},
  };
  for (const Case& c : cases) {
    const auto decision = DecideInsertion(std::u16string_view(c.given), c.length, c.selected);
    EXPECT_EQ(decision.refused, c.refused) << testing::PrintToString(c.given.substr(0, 12));
    EXPECT_EQ(decision.inserted, c.inserted) << testing::PrintToString(c.given.substr(0, 12));
    EXPECT_EQ(decision.Changes(), !c.inserted.empty());
  }
  // Each refusal has its own tip; taking has none.
  EXPECT_STREQ(RefusalMessage(Refusal::TooLong), kFieldTooLongMessage);
  const std::set<std::string_view> tips{RefusalMessage(Refusal::TooLong),
                                        RefusalMessage(Refusal::LineBreak),
                                        RefusalMessage(Refusal::Nul), RefusalMessage(Refusal::Tab)};
  EXPECT_EQ(tips.size(), 4u);
  EXPECT_STREQ(RefusalMessage(Refusal::None), "");
  // A byte of UTF-8 is no character: NEL's second byte, or the separators'
  // last, is no line break.
  EXPECT_EQ(DecideInsertion(std::string_view("25.4\xC2\x85"
                                             "5"),
                            0, 0)
                .refused,
            Refusal::None);
  EXPECT_EQ(DecideInsertion(std::string_view("\x28"
                                             "5"),
                            0, 0)
                .refused,
            Refusal::None);
}

TEST(FieldRules, AClipboardsTextIsReadNoFurtherThanTheDecisionNeeds) {
  // A clipboard's memory: a text of 40,000 sevens, NUL, and then what the
  // allocation holds beyond it, which is never the text's.
  std::u16string memory(40000, u'7');
  memory += u'\0';
  memory += u"12";
  const auto decide = [&](std::size_t textLength, std::size_t length, std::size_t selected) {
    std::u16string copy = memory;
    copy[textLength] = u'\0';
    // A character read past the point the decision needs is a failure.
    const std::size_t readable = std::min(copy.size(), textLength + 1);
    return DecideInsertion(copy.data(), readable, length, selected);
  };
  EXPECT_EQ(decide(25, 0, 0).refused, Refusal::None);
  EXPECT_EQ(decide(25, 0, 0).inserted.size(), 25u);
  EXPECT_EQ(decide(40000, 0, 0).refused, Refusal::TooLong);
  EXPECT_EQ(decide(32767, 5, 5).refused, Refusal::None);
  EXPECT_EQ(decide(32767, 5, 4).refused, Refusal::TooLong);
  // A long text is refused at the first character past the room.
  std::u16string huge(1000000, u'7');
  EXPECT_EQ(DecideInsertion(huge.data(), 32768, 0, 0).refused, Refusal::TooLong);
  // Line breaks past the room are dropped from the end: the text fits.
  std::u16string broken(32767, u'7');
  broken += std::u16string(100000, u'\n');
  broken += u'\0';
  const auto trimmed = DecideInsertion(broken.data(), broken.size(), 0, 0);
  EXPECT_EQ(trimmed.refused, Refusal::None);
  EXPECT_EQ(trimmed.inserted.size(), 32767u);
  // A NUL before the ones that end the memory is the text's own: refused.
  const std::u16string innerNul(
      u"25.4\0"
      u"5\0\0",
      8);
  EXPECT_EQ(DecideInsertion(innerNul.data(), innerNul.size(), 0, 0).refused, Refusal::Nul);
  const std::u16string padded(u"25.4\0\0\0", 7);
  EXPECT_EQ(DecideInsertion(padded.data(), padded.size(), 0, 0).inserted, u"25.4");
  // Without a NUL within the memory, the text ends with it.
  std::u16string unterminated(10, u'7');
  EXPECT_EQ(DecideInsertion(unterminated.data(), unterminated.size(), 0, 0).inserted.size(), 10u);
}

TEST(FieldRules, AnInsertionDecidedInPartsAsItComes) {
  InsertionDecider decider(0, 0);
  for (std::string_view part : {"2", "5.4\r", "\n", "\r\n"}) EXPECT_TRUE(decider.Feed(part));
  EXPECT_EQ(decider.Refused(), Refusal::None);
  EXPECT_EQ(decider.Inserted(), 4u);
  // A line break and then a character in the next part.
  InsertionDecider joined(0, 0);
  EXPECT_TRUE(joined.Feed(std::string_view("25.4\r\n")));
  EXPECT_FALSE(joined.Feed(std::string_view("5")));
  EXPECT_EQ(joined.Refused(), Refusal::LineBreak);
  EXPECT_EQ(joined.Inserted(), 0u);
  // Refused at the first character past the room, whatever follows.
  InsertionDecider tooLong(kMaxFieldLength - 2, 0);
  EXPECT_TRUE(tooLong.Feed(std::string_view("77")));
  EXPECT_FALSE(tooLong.Feed(std::string_view("7\n")));
  EXPECT_EQ(tooLong.Refused(), Refusal::TooLong);
  EXPECT_EQ(tooLong.Inserted(), 0u);
}

TEST(FieldRules, WholeTextTip) {
  EXPECT_TRUE(ShowsWholeTextTip(19, 160, 117));
  EXPECT_FALSE(ShowsWholeTextTip(5, 50, 117));    // it fits
  EXPECT_FALSE(ShowsWholeTextTip(65, 900, 117));  // no number is so long
  EXPECT_TRUE(ShowsWholeTextTip(64, 900, 117));
}

TEST(Colours, TheFormKeepsItsColourAndItsCaptionsStayLegible) {
  struct Case {
    DesktopColours desktop;
    Rgb text;
  };
  const Case cases[] = {
      {{0xD4D0C8, 0x000000}, 0x000000},  // the classic scheme: as the desktop gives it
      {{0x000000, 0x000000}, 0xFFFFFF},  // black on black: white instead
      {{0xFFFFFF, 0xFFFFFF}, 0x000000},  // white on white: black instead
      {{0x202020, 0xF0F0F0}, 0xF0F0F0},  // a dark scheme that reads well
      {{0x808080, 0x7F7F7F}, 0x000000},  // grey on grey: black reads better
  };
  for (const Case& c : cases) {
    const RoleColours form = ColoursOf(ColourRole::Form, c.desktop);
    EXPECT_TRUE(form.ownBackground);
    EXPECT_EQ(form.background, c.desktop.formBackground);
    EXPECT_EQ(form.text, c.text) << std::hex << c.desktop.formBackground;
    EXPECT_GE(ContrastRatio(form.text, form.background), kLegibleContrast);
  }
  const RoleColours output = ColoursOf(ColourRole::OutputField, {0, 0xFFFFFF});
  EXPECT_EQ(output.background, 0xA6CAF0u);
  EXPECT_EQ(output.text, 0x000000u);
  EXPECT_FALSE(ColoursOf(ColourRole::InputField, {0, 0}).ownBackground);
  EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x777777, 0x777777), 1.0, 1e-9);
}

// Four fields in memory and a record of the window's other calls.
class FakeForm : public WindowCalls {
 public:
  std::string Text(EditField field) const override { return fields_.Text(field); }
  void SetText(EditField field, std::string_view text) override {
    if (failing) throw std::runtime_error("the field went away");
    fields_.SetText(field, text);
  }
  void ShowAboutBox() override {
    if (failing) throw 42;
    calls.push_back("about");
  }
  void CloseWindow() override { calls.push_back("close"); }
  void ShowFailure(std::string_view message) override {
    calls.push_back("failure: " + std::string(message));
  }

  bool failing = false;
  std::vector<std::string> calls;

 private:
  MemoryEditFields fields_{"25.4", "39.37", "1000", "0.254"};
};

TEST(Handlers, EachButtonRunsItsCommand) {
  FakeForm form;
  Click(Control::MmToMilButton, form);
  Click(Control::MilToMmButton, form);
  EXPECT_EQ(form.Text(EditField::MilResult), "1000");
  EXPECT_EQ(form.Text(EditField::MillimetreResult), "25.4");
  Click(Control::AboutButton, form);
  Click(Control::CloseButton, form);
  // Controls without a handler do nothing.
  Click(Control::MillimetreInput, form);
  Click(Control::MmToMilGroup, form);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"about", "close"}));
}

// The fields start with the definition's numbers written as the results
// are, with the separator in force: beside a typed 25,4 the "39.37" of a
// user whose separator is a comma would be no number. The conversion of
// the second converter's start gives its start again.
TEST(Handlers, TheStartTextsHaveTheSeparatorInForce) {
  for (const char* separator : {".", ","}) {
    LoadNumberFormatSettings(separator);
    FakeForm form;
    for (EditField field : {EditField::MillimetreInput, EditField::MilResult, EditField::MilInput,
                            EditField::MillimetreResult}) {
      form.SetText(field, StartText(Definition(FieldControl(field))));
    }
    EXPECT_EQ(form.Text(EditField::MilResult), std::string("39") + separator + "37");
    EXPECT_EQ(form.Text(EditField::MillimetreResult), std::string("0") + separator + "254");
    Click(Control::MilToMmButton, form);
    EXPECT_EQ(form.Text(EditField::MillimetreResult), std::string("0") + separator + "254");
    // Captions are not numbers.
    EXPECT_STREQ(StartText(Definition(Control::MmToMilButton)).c_str(),
                 Definition(Control::MmToMilButton).text);
  }
  LoadNumberFormatSettings(".");
}

TEST(Handlers, AnAnnouncementSaysTheResultFieldAndItsText) {
  FakeForm form;
  Click(Control::MmToMilButton, form);
  EXPECT_EQ(Announcement(Handler::ConvertMillimetresToMils, form), "result in mils: 1000");
  Click(Control::MilToMmButton, form);
  EXPECT_EQ(Announcement(Handler::ConvertMilsToMillimetres, form), "result in millimetres: 25.4");
  EXPECT_EQ(Announcement(Handler::ShowAbout, form), "");
  EXPECT_EQ(Announcement(Handler::None, form), "");
}

TEST(Controls, EachConvertersControlsBelongToItsGroupBox) {
  const std::map<Control, std::optional<Control>> expected = {
      {Control::MillimetreInput, Control::MmToMilGroup},
      {Control::MilResult, Control::MmToMilGroup},
      {Control::MmToMilButton, Control::MmToMilGroup},
      {Control::MillimetreInputUnit, Control::MmToMilGroup},
      {Control::MilResultUnit, Control::MmToMilGroup},
      {Control::MilInput, Control::MilToMmGroup},
      {Control::MillimetreResult, Control::MilToMmGroup},
      {Control::MilToMmButton, Control::MilToMmGroup},
      {Control::MillimetreResultUnit, Control::MilToMmGroup},
      {Control::MilInputUnit, Control::MilToMmGroup},
      {Control::MmToMilGroup, std::nullopt},
      {Control::MilToMmGroup, std::nullopt},
      {Control::AboutButton, std::nullopt},
      {Control::CloseButton, std::nullopt},
  };
  ASSERT_EQ(expected.size(), kControlCount);
  for (const auto& [control, group] : expected) {
    EXPECT_EQ(GroupOf(control), group) << Definition(control).name;
  }
}

TEST(Handlers, AButtonsResultFieldIsTheOneThatItsClickWrites) {
  constexpr EditField kFields[] = {EditField::MillimetreInput, EditField::MilResult,
                                   EditField::MilInput, EditField::MillimetreResult};
  for (Control button : {Control::MmToMilButton, Control::AboutButton, Control::MilToMmButton,
                         Control::CloseButton}) {
    FakeForm form;
    for (EditField field : kFields) form.SetText(field, "7");
    Click(button, form);
    std::optional<Control> written;
    for (EditField field : kFields) {
      if (form.Text(field) != "7") written = FieldControl(field);
    }
    EXPECT_EQ(ResultField(Definition(button).onClick), written) << Definition(button).name;
  }
}

TEST(Handlers, AFailureThatEscapesAHandlerIsShownAndTheProgramGoesOn) {
  FakeForm form;
  form.failing = true;
  Click(Control::MmToMilButton, form);  // the failure branch's write fails too
  Click(Control::AboutButton, form);
  EXPECT_EQ(form.calls,
            (std::vector<std::string>{"failure: the field went away", "failure: Unknown failure"}));
  form.failing = false;
  Click(Control::MmToMilButton, form);
  EXPECT_EQ(form.Text(EditField::MilResult), "1000");
  EXPECT_EQ(FailureCaption(""), " ");
  EXPECT_EQ(FailureCaption("Lengths"), "Lengths");
}

TEST(AboutText, ItsFixedVersionIsTheProjectVersion) {
  // The text is fixed, "v MAJOR.MINOR."; the version lives in CMake.
  const std::string version = DUNMERE_VERSION;
  const std::string majorMinor = version.substr(0, version.rfind('.'));
  EXPECT_NE(std::string(kAboutText).find("v " + majorMinor + "."), std::string::npos)
      << kAboutText << " against " << version;
}

TEST(Handlers, OneErrorBoxAtATimeFurtherFailuresCounted) {
  FailureBoxes boxes;
  EXPECT_TRUE(boxes.Opening());
  EXPECT_FALSE(boxes.Opening());  // while it is open
  EXPECT_FALSE(boxes.Opening());
  boxes.Closed();
  EXPECT_TRUE(boxes.Opening());  // the next failure has a box of its own again
  EXPECT_EQ(boxes.NotShown(), 2);
}

}  // namespace
}  // namespace dunmere
