// The window definition of the main window: its own properties and its
// controls as data, laid out for 96 pixels per inch. Both desktop front-ends
// build their window from it; it needs no toolkit.
#pragma once

#include <array>

namespace dunmere {

struct WindowDefinition {
  const char* caption;
  int left, top;      // outer top-left corner on the screen
  int width, height;  // outer size, frame included
  int fontHeight;     // window font: character height in pixels, negative
};

inline constexpr WindowDefinition kForm1Window{"Dunmere", 490, 332, 425, 268, -11};

enum class ControlKind { GroupBox, Label, Edit, Button };

// A font of the control's own: height (negative, in pixels) and weight.
struct OwnFont {
  int height;  // 0: the control uses the window font
  bool bold;
};
inline constexpr OwnFont kWindowFont{0, false};
inline constexpr OwnFont kFieldFont{-16, true};
inline constexpr OwnFont kButtonFont{-13, false};

// A click handler of the window class `Form`: a misspelt name does not build.
template <class Form>
using ClickHandler = void (Form::*)();

template <class Form>
struct ControlDefinition {
  const char* name;
  ControlKind kind;
  const char* parent;  // "Form1" or a group box
  int left, top, width, height;
  const char* text;  // caption or text
  OwnFont font;
  bool skyBlue;                // the output fields' colour
  int tabOrder;                // among the controls of the same parent; −1 for labels
  ClickHandler<Form> onClick;  // the method of the window that handles a click
};

// In the order of creation; later controls are drawn above earlier ones.
// `Form` is the front-end's window class, with the four click handlers.
// clang-format off
template <class Form>
inline constexpr std::array<ControlDefinition<Form>, 14> kForm1Controls{{
    // name        kind                  parent       left top  w    h    text         font         sky    tab  onClick
    {"GroupBox2", ControlKind::GroupBox, "Form1",     224, 8,   177, 169, "mil2mm",    kWindowFont, false, 8,  nullptr},
    {"Label3",    ControlKind::Label,    "GroupBox2", 144, 80,  16,  13,  "mm",        kWindowFont, false, -1, nullptr},
    {"Label4",    ControlKind::Label,    "GroupBox2", 144, 32,  12,  13,  "mil",       kWindowFont, false, -1, nullptr},
    {"GroupBox1", ControlKind::GroupBox, "Form1",     16,  8,   177, 169, "mm2mil",    kWindowFont, false, 3,  nullptr},
    {"Label1",    ControlKind::Label,    "GroupBox1", 144, 32,  16,  13,  "mm",        kWindowFont, false, -1, nullptr},
    {"Label2",    ControlKind::Label,    "GroupBox1", 144, 80,  12,  13,  "mil",       kWindowFont, false, -1, nullptr},
    {"Edit1",     ControlKind::Edit,     "Form1",     32,  32,  121, 28,  "1",         kFieldFont,  false, 0,  nullptr},
    {"Edit2",     ControlKind::Edit,     "Form1",     32,  80,  121, 28,  "39.37",     kFieldFont,  true,  1,  nullptr},
    {"Button1",   ControlKind::Button,   "Form1",     56,  136, 75,  25,  "mm => mil", kButtonFont, false, 2,  &Form::Button1Click},
    {"Button2",   ControlKind::Button,   "Form1",     120, 192, 75,  25,  "about",     kWindowFont, false, 4,  &Form::Button2Click},
    {"Edit3",     ControlKind::Edit,     "Form1",     240, 32,  121, 28,  "10",        kFieldFont,  false, 5,  nullptr},
    {"Edit4",     ControlKind::Edit,     "Form1",     240, 80,  121, 28,  "0.254",     kFieldFont,  true,  6,  nullptr},
    {"Button3",   ControlKind::Button,   "Form1",     264, 136, 75,  25,  "mil => mm", kButtonFont, false, 7,  &Form::Button3Click},
    {"Button4",   ControlKind::Button,   "Form1",     224, 192, 75,  25,  "ciao",      kWindowFont, false, 9,  &Form::Button4Click},
}};
// clang-format on

// What assistive technologies (a screen reader) say of each control: its
// accessible name, and a description where the caption alone does not say
// what the control holds or does. Nothing of it shows in the window.
struct AccessibleText {
  const char* control;
  const char* name;
  const char* description;
};

// clang-format off
inline constexpr std::array<AccessibleText, 14> kForm1Accessibility{{
    {"GroupBox1", "mm2mil",    "Converts millimetres to mils"},
    {"Label1",    "mm",        "The field beside it holds millimetres"},
    {"Label2",    "mil",       "The field beside it holds mils"},
    {"Edit1",     "millimetres to convert", "A length in millimetres, converted by the mm => mil button"},
    {"Edit2",     "result in mils",         "The length in mils, or false input"},
    {"Button1",   "mm => mil", "Converts the millimetres to mils"},
    {"GroupBox2", "mil2mm",    "Converts mils to millimetres"},
    {"Label3",    "mm",        "The field beside it holds millimetres"},
    {"Label4",    "mil",       "The field beside it holds mils"},
    {"Edit3",     "mils to convert",        "A length in mils, converted by the mil => mm button"},
    {"Edit4",     "result in millimetres",  "The length in millimetres, or false input"},
    {"Button3",   "mil => mm", "Converts the mils to millimetres"},
    {"Button2",   "about",     "Shows who made this tool and its version"},
    {"Button4",   "ciao",      "Closes the window and ends the program"},
}};
// clang-format on

// clSkyBlue: red 166, green 202, blue 240.
inline constexpr unsigned kSkyBlue = 0xA6CAF0;
// The window-text colour the window was designed with: on a background the
// definition fixes, the text keeps it whatever the desktop's colours are.
inline constexpr unsigned kDesignedWindowText = 0x000000;

}  // namespace dunmere
