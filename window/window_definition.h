// The window definition of the main window: its own properties and its
// fourteen controls as data, laid out for 96 pixels per inch. Every
// front-end draws its window from it; it needs no toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "commands.h"

namespace dunmere {

struct WindowDefinition {
  const char* name;  // the window's, and its class's, for people and tools
  const char* className;
  const char* caption;
  int left, top;      // outer top-left corner on the screen
  int width, height;  // outer size, frame included
};

inline constexpr WindowDefinition kMainWindow{"Form1", "TForm1", "Dunmere", 490, 332, 425, 268};

// The controls, in the order of the definition, which is the order of
// creation: later controls are drawn above earlier ones.
enum class Control : std::uint8_t {
  MilToMmGroup,          // GroupBox2
  MillimetreResultUnit,  // Label3
  MilInputUnit,          // Label4
  MmToMilGroup,          // GroupBox1
  MillimetreInputUnit,   // Label1
  MilResultUnit,         // Label2
  MillimetreInput,       // Edit1
  MilResult,             // Edit2
  MmToMilButton,         // Button1
  AboutButton,           // Button2
  MilInput,              // Edit3
  MillimetreResult,      // Edit4
  MilToMmButton,         // Button3
  CloseButton,           // Button4
};
inline constexpr std::size_t kControlCount = 14;

constexpr std::size_t Index(Control control) { return static_cast<std::size_t>(control); }

enum class ControlKind : std::uint8_t { GroupBox, Label, Edit, Button };

// The fonts of the definition: the window's, which every control without a
// font of its own uses, and the two that controls have of their own.
enum class FontRole : std::uint8_t { Window, Field, Button };

struct FontDefinition {
  int height;  // negative: the character height in pixels, at 96 pixels per inch
  bool bold;
};

// clang-format off
inline constexpr std::array<FontDefinition, 3> kFonts{{
    {-11, false},  // Window
    {-16, true},   // Field
    {-13, false},  // Button
}};
// clang-format on

// The definition's face first; where a desktop lacks it, the faces that
// keep its layout (the text "0" 13 pixels high at 11 pixels) with the
// character widths closest to it: at 11 pixels "mm" is 19 pixels wide in
// DejaVu Sans Condensed against the definition's 16, 21 in DejaVu Sans.
inline constexpr std::array<const char*, 3> kFaces{"MS Sans Serif", "DejaVu Sans Condensed",
                                                   "DejaVu Sans"};
// The scalable face that Windows has in the place of the definition's
// raster one, for the heights the raster face has no size near.
inline constexpr const char* kScalableFace = "Microsoft Sans Serif";
// The family that a browser takes where it has none of kFaces.
inline constexpr const char* kGenericFamily = "sans-serif";
// A tooltip's font where the toolkit has none of its own to give (the
// page): the desktops' tooltip height, in the window's faces.
inline constexpr FontDefinition kTipFont{-12, false};

// A control's colours by what it shows (colours.h gives each role's colours).
enum class ColourRole : std::uint8_t {
  Form,         // group boxes and labels: on the window's own background
  InputField,   // the desktop's field colours
  OutputField,  // sky blue, whatever the desktop's colours
  Button,       // the desktop's button colours
};

// What a button runs when it is clicked (handlers.h runs it).
enum class Handler : std::uint8_t {
  None,
  ConvertMillimetresToMils,  // ConvertMillimetresToMils: mm => mil
  ShowAbout,                 // Button2Click: about
  ConvertMilsToMillimetres,  // ConvertMilsToMillimetres: mil => mm
  CloseWindow,               // Button4Click: ciao
};

struct Rect {
  int left, top, width, height;
  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct ControlDefinition {
  Control id;
  const char* name;  // for people: tests, the accessibility tree
  ControlKind kind;
  std::optional<Control> parent;  // a group box, or none: the window itself
  Rect place;                     // in the parent's client area
  const char* text;               // caption or text
  FontRole font;
  ColourRole colour;
  int tabOrder;  // among the controls of the same parent; −1 for labels
  Handler onClick;
};

inline constexpr std::optional<Control> kOnForm = std::nullopt;

// clang-format off
inline constexpr std::array<ControlDefinition, kControlCount> kControls{{
    // id                           name         kind                   parent                 place               text         font              colour                   tab onClick
    {Control::MilToMmGroup,         "GroupBox2", ControlKind::GroupBox, kOnForm,               {224, 8, 177, 169}, "mil2mm",    FontRole::Window, ColourRole::Form,        8,  Handler::None},
    {Control::MillimetreResultUnit, "Label3",    ControlKind::Label,    Control::MilToMmGroup, {144, 80, 16, 13},  "mm",        FontRole::Window, ColourRole::Form,        -1, Handler::None},
    {Control::MilInputUnit,         "Label4",    ControlKind::Label,    Control::MilToMmGroup, {144, 32, 12, 13},  "mil",       FontRole::Window, ColourRole::Form,        -1, Handler::None},
    {Control::MmToMilGroup,         "GroupBox1", ControlKind::GroupBox, kOnForm,               {16, 8, 177, 169},  "mm2mil",    FontRole::Window, ColourRole::Form,        3,  Handler::None},
    {Control::MillimetreInputUnit,  "Label1",    ControlKind::Label,    Control::MmToMilGroup, {144, 32, 16, 13},  "mm",        FontRole::Window, ColourRole::Form,        -1, Handler::None},
    {Control::MilResultUnit,        "Label2",    ControlKind::Label,    Control::MmToMilGroup, {144, 80, 12, 13},  "mil",       FontRole::Window, ColourRole::Form,        -1, Handler::None},
    {Control::MillimetreInput,      "Edit1",     ControlKind::Edit,     kOnForm,               {32, 32, 121, 28},  "1",         FontRole::Field,  ColourRole::InputField,  0,  Handler::None},
    {Control::MilResult,            "Edit2",     ControlKind::Edit,     kOnForm,               {32, 80, 121, 28},  "39.37",     FontRole::Field,  ColourRole::OutputField, 1,  Handler::None},
    {Control::MmToMilButton,        "Button1",   ControlKind::Button,   kOnForm,               {56, 136, 75, 25},  "mm => mil", FontRole::Button, ColourRole::Button,      2,  Handler::ConvertMillimetresToMils},
    {Control::AboutButton,          "Button2",   ControlKind::Button,   kOnForm,               {120, 192, 75, 25}, "about",     FontRole::Window, ColourRole::Button,      4,  Handler::ShowAbout},
    {Control::MilInput,             "Edit3",     ControlKind::Edit,     kOnForm,               {240, 32, 121, 28}, "10",        FontRole::Field,  ColourRole::InputField,  5,  Handler::None},
    {Control::MillimetreResult,     "Edit4",     ControlKind::Edit,     kOnForm,               {240, 80, 121, 28}, "0.254",     FontRole::Field,  ColourRole::OutputField, 6,  Handler::None},
    {Control::MilToMmButton,        "Button3",   ControlKind::Button,   kOnForm,               {264, 136, 75, 25}, "mil => mm", FontRole::Button, ColourRole::Button,      7,  Handler::ConvertMilsToMillimetres},
    {Control::CloseButton,          "Button4",   ControlKind::Button,   kOnForm,               {224, 192, 75, 25}, "ciao",      FontRole::Window, ColourRole::Button,      9,  Handler::CloseWindow},
}};
// clang-format on

constexpr const ControlDefinition& Definition(Control control) { return kControls[Index(control)]; }

// The group box that a control belongs to for assistive technologies: its
// parent, or for a control of the window, the group box whose frame it
// stands in (the fields and the button of each converter); none for the
// rest.
constexpr std::optional<Control> GroupOf(Control control) {
  const ControlDefinition& definition = Definition(control);
  if (definition.parent || definition.kind == ControlKind::GroupBox) return definition.parent;
  const Rect& place = definition.place;
  for (const ControlDefinition& group : kControls) {
    if (group.kind != ControlKind::GroupBox || group.parent) continue;
    const Rect& frame = group.place;
    if (place.left >= frame.left && place.top >= frame.top && place.Right() <= frame.Right() &&
        place.Bottom() <= frame.Bottom()) {
      return group.id;
    }
  }
  return std::nullopt;
}

// What assistive technologies (a screen reader) say of each control: its
// accessible name, and a description where the caption alone does not say
// what the control holds or does. Nothing of it shows in the window.
struct AccessibleText {
  Control id;
  const char* name;
  const char* description;
};

// clang-format off
inline constexpr std::array<AccessibleText, kControlCount> kWindowAccessibility{{
    {Control::MilToMmGroup, "mil2mm",    "Converts mils to millimetres"},
    {Control::MillimetreResultUnit,    "mm",        "The field beside it holds millimetres"},
    {Control::MilInputUnit,    "mil",       "The field beside it holds mils"},
    {Control::MmToMilGroup, "mm2mil",    "Converts millimetres to mils"},
    {Control::MillimetreInputUnit,    "mm",        "The field beside it holds millimetres"},
    {Control::MilResultUnit,    "mil",       "The field beside it holds mils"},
    {Control::MillimetreInput,     "millimetres to convert", "A length in millimetres, converted by the mm => mil button"},
    {Control::MilResult,     "result in mils",         "The length in mils, or false input"},
    {Control::MmToMilButton,   "mm => mil", "Converts the millimetres to mils"},
    {Control::AboutButton,   "about",     "Shows who made this tool and its version"},
    {Control::MilInput,     "mils to convert",        "A length in mils, converted by the mil => mm button"},
    {Control::MillimetreResult,     "result in millimetres",  "The length in millimetres, or false input"},
    {Control::MilToMmButton,   "mil => mm", "Converts the mils to millimetres"},
    {Control::CloseButton,   "ciao",      "Closes the window and ends the program"},
}};
// clang-format on

constexpr const AccessibleText& Accessibility(Control control) {
  return kWindowAccessibility[Index(control)];
}

// The control that shows a field of the conversion commands.
inline constexpr std::array<Control, 4> kFieldControls{
    Control::MillimetreInput, Control::MilResult, Control::MilInput, Control::MillimetreResult};
constexpr Control FieldControl(EditField field) {
  return kFieldControls[static_cast<std::size_t>(field)];
}

// The field of the conversion commands that `control` shows, if it shows one.
constexpr std::optional<EditField> EditFieldOf(Control control) {
  for (std::size_t i = 0; i < kFieldControls.size(); ++i) {
    if (kFieldControls[i] == control) return static_cast<EditField>(i);
  }
  return std::nullopt;
}

// Each table is indexed by the enumeration: a row out of place does not build.
constexpr bool IndexedByControl() {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (Index(kControls[i].id) != i || Index(kWindowAccessibility[i].id) != i) return false;
  }
  return true;
}
static_assert(IndexedByControl(), "a row of the window definition stands out of its place");

// Every handler is bound to exactly one button, and only buttons have one:
// a handler left out or bound twice does not build.
constexpr bool EachHandlerBoundOnce() {
  for (auto handler : {Handler::ConvertMillimetresToMils, Handler::ShowAbout,
                       Handler::ConvertMilsToMillimetres, Handler::CloseWindow}) {
    int bound = 0;
    for (const ControlDefinition& control : kControls) bound += control.onClick == handler;
    if (bound != 1) return false;
  }
  for (const ControlDefinition& control : kControls) {
    if (control.onClick != Handler::None && control.kind != ControlKind::Button) return false;
  }
  return true;
}
static_assert(EachHandlerBoundOnce(), "each handler needs exactly one button");

}  // namespace dunmere
