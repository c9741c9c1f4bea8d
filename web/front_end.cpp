// The engine and the window's rules for the page: what the page's script
// asks of them, as plain functions of the WebAssembly module. The script
// draws the window that the description (description.cpp) gives it; every
// rule, the layout and the handlers are these. The page answers the calls
// that the handlers make (WindowCalls) through the functions it gives the
// module as its imports ("page").
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <new>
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

class PageForm : public WindowCalls {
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

// A text typed, pasted or dropped, decided as it comes (InsertionDecider),
// with the buffer the page writes each part of it to.
struct Insertion {
  static constexpr int kBufferUnits = 16384;
  Insertion(std::size_t length, std::size_t selected) : decider(length, selected) {}
  InsertionDecider decider;
  char16_t buffer[kBufferUnits];
};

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
EMSCRIPTEN_KEEPALIVE char* dunmere_layout(int across, int down, int leastAcross, int fill) {
  const WindowLayout layout = fill ? LayOutToFill(PageMeasure(), {across, down}, leastAcross)
                                   : LayOutFor(PageMeasure(), across);
  Json json;
  json.Raw("{").Key("stacked").Raw(layout.arrangement == Arrangement::Stacked ? "true" : "false");
  json.Key("places").Raw("[");
  for (const ControlDefinition& control : kControls) {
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
  return HandedOver(json.Text());
}

// What a key does on a control, as JSON: the action (a number of the
// description's actions), the control the focus goes to, and whether that
// control's whole text is selected.
EMSCRIPTEN_KEEPALIVE char* dunmere_on_key(int control, int key, int shift, int ctrl, int alt) {
  const KeyResponse response = OnKey(static_cast<Control>(control),
                                     {static_cast<Key>(key), shift != 0, ctrl != 0, alt != 0});
  Json json;
  json.Raw("{").Key("action").Number(static_cast<long>(response.action));
  json.Key("target").Number(static_cast<long>(Index(response.target)));
  json.Key("selectsText").Raw(response.selectsText ? "true" : "false").Raw("}");
  return HandedOver(json.Text());
}

// The widest a message box's text stands on one line on a screen so wide.
EMSCRIPTEN_KEEPALIVE int dunmere_longest_message_line(int screenWidth) {
  return LongestMessageLine(screenWidth);
}

// The text a control shows at start, with the decimal separator in force.
EMSCRIPTEN_KEEPALIVE char* dunmere_start_text(int control) {
  return HandedOver(StartText(Definition(static_cast<Control>(control))));
}

// A click on a control: runs the handler it is bound to, and answers what
// a screen reader is to say of it (empty: nothing).
EMSCRIPTEN_KEEPALIVE char* dunmere_click(int control) {
  PageForm form;
  Click(static_cast<Control>(control), form);
  return HandedOver(Announcement(Definition(static_cast<Control>(control)).onClick, form));
}

// A text typed, pasted or dropped, decided as it comes: Begin (null when
// there is no memory for it), then Feed with each part written to the
// buffer (up to its size in UTF-16 units) while it answers 1, then End,
// which lets the insertion go and answers as JSON how many of the first
// units go in ("taken") and why the text is refused whole ("refusal", an
// index of the description's refusals; 0 where it is not).
EMSCRIPTEN_KEEPALIVE Insertion* dunmere_insertion_begin(int length, int selected) {
  return new (std::nothrow)
      Insertion(static_cast<std::size_t>(length), static_cast<std::size_t>(selected));
}
EMSCRIPTEN_KEEPALIVE char16_t* dunmere_insertion_buffer(Insertion* insertion) {
  return insertion->buffer;
}
EMSCRIPTEN_KEEPALIVE int dunmere_insertion_buffer_size() { return Insertion::kBufferUnits; }
EMSCRIPTEN_KEEPALIVE int dunmere_insertion_feed(Insertion* insertion, int count) {
  const std::u16string_view part(insertion->buffer, static_cast<std::size_t>(count));
  return insertion->decider.Feed(part) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE char* dunmere_insertion_end(Insertion* insertion) {
  const InsertionDecider& decider = insertion->decider;
  const bool refused = decider.Refused() != Refusal::None;
  Json json;
  json.Raw("{").Key("taken").Number(refused ? 0 : static_cast<long>(decider.Inserted()));
  json.Key("refusal").Number(static_cast<long>(decider.Refused())).Raw("}");
  delete insertion;
  return HandedOver(json.Text());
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
// (0xRRGGBB), as JSON: whether it has a background of its own, its
// background, its text colour.
EMSCRIPTEN_KEEPALIVE char* dunmere_colours(int role, int form, int text) {
  const RoleColours result =
      ColoursOf(static_cast<ColourRole>(role), {static_cast<Rgb>(form), static_cast<Rgb>(text)});
  Json json;
  json.Raw("{").Key("ownBackground").Raw(result.ownBackground ? "true" : "false");
  json.Key("background").Number(static_cast<long>(result.background));
  json.Key("text").Number(static_cast<long>(result.text)).Raw("}");
  return HandedOver(json.Text());
}

// The page's error box was closed.
EMSCRIPTEN_KEEPALIVE void dunmere_failure_box_closed() { PageForm::failureBoxes.Closed(); }

// The decimal separator of the browser's first language, read again.
EMSCRIPTEN_KEEPALIVE void dunmere_load_separator() { LoadSystemNumberFormatSettings(); }

}  // extern "C"
