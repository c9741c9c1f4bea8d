// The engine and the window's rules for the page: what the page's script
// asks of them, as plain functions of the WebAssembly module. The script
// draws the window that the description (description.cpp) gives it; every
// rule, the layout and the handlers are these. The page answers the calls
// that the handlers make (Form1Calls) through the functions it gives the
// module as its imports ("page").
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "colours.h"
#include "field_rules.h"
#include "focus.h"
#include "handlers.h"
#include "json.h"
#include "layout.h"
#include "number_format.h"
#include "system_locale.h"

namespace dunmere {
namespace {

// The page's side of the calls, imported from the page's script: field
// texts as UTF-8 of a given size (a NUL is a character like any other);
// a text the page gives is in memory it takes from malloc, which the
// receiver frees.
#define DUNMERE_PAGE_CALL(name) __attribute__((import_module("page"), import_name(name)))
extern "C" {
DUNMERE_PAGE_CALL("fieldText") char* PageFieldText(int field, int* size);
DUNMERE_PAGE_CALL("setFieldText") void PageSetFieldText(int field, const char* text, int size);
DUNMERE_PAGE_CALL("showAboutBox") void PageShowAboutBox();
DUNMERE_PAGE_CALL("closeWindow") void PageCloseWindow();
DUNMERE_PAGE_CALL("showFailure") void PageShowFailure(const char* message, int size);
DUNMERE_PAGE_CALL("logFailure") void PageLogFailure(const char* message, int size);
DUNMERE_PAGE_CALL("textHeight") int PageTextHeight(int height, int bold);
DUNMERE_PAGE_CALL("captionSize")
int PageCaptionSize(int height, int bold, const char* caption, int size, int* captionHeight);
DUNMERE_PAGE_CALL("fieldHeight") int PageFieldHeight(int height, int bold);
}

class PageForm : public Form1Calls {
 public:
  std::string Text(EditField field) const override {
    int size = 0;
    char* text = PageFieldText(static_cast<int>(field), &size);
    std::string result(text, static_cast<std::size_t>(size));
    std::free(text);
    return result;
  }
  void SetText(EditField field, std::string_view text) override {
    PageSetFieldText(static_cast<int>(field), text.data(), static_cast<int>(text.size()));
  }
  void ShowAboutBox() override { PageShowAboutBox(); }
  void CloseWindow() override { PageCloseWindow(); }
  void ShowFailure(std::string_view message) override {
    if (!failureBoxes.Opening()) {
      // A box is open already: the message goes to the browser's console.
      PageLogFailure(message.data(), static_cast<int>(message.size()));
      return;
    }
    PageShowFailure(message.data(), static_cast<int>(message.size()));
  }

  // The error box of the page: one at a time. The page says when it closes.
  static inline FailureBoxes failureBoxes;
};

// The page's fonts, measured by the page in the faces of the definition.
class PageMeasure : public ScreenMeasure {
 public:
  // A CSS pixel is a 96th of an inch: the page is laid out for 96 pixels
  // per inch, and the browser's zoom scales it whole.
  int PixelsPerInch() const override { return 96; }
  int TextHeight(const Font& font) const override { return PageTextHeight(font.height, font.bold); }
  // As drawn: as high as "0" in the font, or its line where that is higher.
  Size CaptionSize(const Font& font, std::string_view caption) const override {
    int height = 0;
    const int width = PageCaptionSize(font.height, font.bold, caption.data(),
                                      static_cast<int>(caption.size()), &height);
    return {width, std::max(TextHeight(font), height)};
  }
  int FieldHeight(const Font& font) const override {
    return PageFieldHeight(font.height, font.bold);
  }
};

std::string laidOut;
InsertionDecider insertion(0, 0);
char16_t insertionBuffer[16384];

}  // namespace
}  // namespace dunmere

using namespace dunmere;

extern "C" {

// The layout on a page that leaves `across` by `down` CSS pixels for the
// window's client area, measured by Module.page: on a phone (`fill`) as
// large as that holds it and at least `leastAcross` wide, elsewhere as
// defined where that fits across. Whether it is stacked, each control's
// place in the client area, the fonts by role, and the client area that
// holds them with the margins of the definition.
EMSCRIPTEN_KEEPALIVE const char* dunmere_layout(int across, int down, int leastAcross, int fill) {
  const Form1Layout layout = fill ? LayOutToFill(PageMeasure(), {across, down}, leastAcross)
                                  : LayOutFor(PageMeasure(), across);
  Json json;
  json.Raw("{").Key("stacked").Raw(layout.arrangement == Arrangement::Stacked ? "true" : "false");
  json.Key("places").Raw("[");
  for (const ControlDefinition& control : kForm1Controls) {
    json.Item().Rect(layout.InWindow(control.id));
  }
  json.Raw("]").Key("fonts").Raw("[");
  for (const Font& font : layout.fonts) {
    json.Item().Raw("[").Number(font.height).Raw(",").Raw(font.bold ? "true" : "false").Raw("]");
  }
  json.Raw("]");
  const Size client = ClientArea(layout);
  json.Key("client").Numbers({client.width, client.height});
  json.Raw("}");
  laidOut = json.Text();
  return laidOut.c_str();
}

// What a key does on a control: the action in the low byte, the control
// the focus goes to above it, and above that whether the control's whole
// text is selected.
EMSCRIPTEN_KEEPALIVE int dunmere_on_key(int control, int key, int shift, int ctrl, int alt) {
  const KeyResponse response = OnKey(static_cast<Control>(control),
                                     {static_cast<Key>(key), shift != 0, ctrl != 0, alt != 0});
  return static_cast<int>(response.action) | static_cast<int>(Index(response.target)) << 8 |
         (response.selectsText ? 1 : 0) << 16;
}

// The widest a message box's text stands on one line on a screen so wide.
EMSCRIPTEN_KEEPALIVE int dunmere_longest_message_line(int screenWidth) {
  return LongestMessageLine(screenWidth);
}

// The text a control shows at start, with the decimal separator in force.
EMSCRIPTEN_KEEPALIVE const char* dunmere_start_text(int control) {
  static std::string text;
  text = StartText(Definition(static_cast<Control>(control)));
  return text.c_str();
}

// A click on a control: runs the handler it is bound to, and answers what
// a screen reader is to say of it (empty: nothing).
EMSCRIPTEN_KEEPALIVE const char* dunmere_click(int control) {
  static std::string said;
  PageForm form;
  Click(static_cast<Control>(control), form);
  said = Announcement(Definition(static_cast<Control>(control)).onClick, form);
  return said.c_str();
}

// A text typed, pasted or dropped, decided as it comes: Begin, then Feed
// with each part written to the buffer (up to its size in UTF-16 units)
// while it answers 1, then Result: the count of the first units that go in,
// or minus the reason it is refused (an index of the description's
// refusals).
EMSCRIPTEN_KEEPALIVE char16_t* dunmere_insertion_buffer() { return insertionBuffer; }
EMSCRIPTEN_KEEPALIVE int dunmere_insertion_buffer_size() { return std::size(insertionBuffer); }
EMSCRIPTEN_KEEPALIVE void dunmere_insertion_begin(int length, int selected) {
  insertion =
      InsertionDecider(static_cast<std::size_t>(length), static_cast<std::size_t>(selected));
}
EMSCRIPTEN_KEEPALIVE int dunmere_insertion_feed(int count) {
  return insertion.Feed(std::u16string_view(insertionBuffer, static_cast<std::size_t>(count))) ? 1
                                                                                               : 0;
}
EMSCRIPTEN_KEEPALIVE int dunmere_insertion_result() {
  return insertion.Refused() == Refusal::None ? static_cast<int>(insertion.Inserted())
                                              : -static_cast<int>(insertion.Refused());
}

// Whether a field shows its whole text as a tip.
EMSCRIPTEN_KEEPALIVE int dunmere_shows_whole_text_tip(int length, int width, int room) {
  return ShowsWholeTextTip(static_cast<std::size_t>(length), width, room) ? 1 : 0;
}

// The double-click's selection in a field of `length` characters, its end.
EMSCRIPTEN_KEEPALIVE int dunmere_double_click_end(int length) {
  return static_cast<int>(DoubleClickSelection(static_cast<std::size_t>(length)).end);
}

// A control's colours on a page whose form colour and text colour are given
// (0xRRGGBB): own background or not in bit 24, background, text.
EMSCRIPTEN_KEEPALIVE const char* dunmere_colours(int role, int form, int text) {
  static std::string colours;
  const RoleColours result =
      ColoursOf(static_cast<ColourRole>(role), {static_cast<Rgb>(form), static_cast<Rgb>(text)});
  // The page reads the flag as a number: 0 or 1.
  Json json;
  json.Numbers({result.ownBackground ? 1 : 0, static_cast<long>(result.background),
                static_cast<long>(result.text)});
  colours = json.Text();
  return colours.c_str();
}

// The page's error box was closed.
EMSCRIPTEN_KEEPALIVE void dunmere_failure_box_closed() { PageForm::failureBoxes.Closed(); }

// The decimal separator of the browser's first language, read again.
EMSCRIPTEN_KEEPALIVE void dunmere_load_separator() { LoadSystemNumberFormatSettings(); }

}  // extern "C"
