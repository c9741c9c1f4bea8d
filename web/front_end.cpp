// The engine and the window's rules for the page: what the page's script
// asks of them, as plain functions of the WebAssembly module. The script
// draws the window that the description (description.cpp) gives it; every
// rule, the layout, the fields' behaviour and the handlers are these. The
// page answers the calls that the handlers make (WindowCalls) through the
// functions it gives the module as its imports ("page").
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "colours.h"
#include "field_behaviour.h"
#include "field_events.h"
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
DUNMERE_PAGE_CALL("fieldTextWidth") int PageFieldTextWidth(int field);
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

// A text typed, pasted, dropped or composed into a field, decided as it
// comes (InsertionDecider), with the buffer the page writes each part of
// it to.
struct Insertion {
  static constexpr int kBufferUnits = 16384;
  Insertion(FieldBehaviour& fields, EditField field, InsertionWay way, const FieldView& view,
            std::size_t place)
      : fields(fields),
        field(field),
        way(way),
        view(view),
        place(place),
        decider(view.length, InsertsAtPlace(way) ? 0 : view.selection.end - view.selection.start) {}
  FieldBehaviour& fields;
  EditField field;
  InsertionWay way;
  FieldView view;
  std::size_t place;
  InsertionDecider decider;
  std::size_t given = 0;  // the units fed
  char16_t buffer[kBufferUnits];
};

// A JSON object of named numbers, handed over.
char* NamedNumbers(std::initializer_list<std::pair<const char*, long>> members) {
  Json json;
  json.Raw("{");
  for (const auto& [name, value] : members) json.Key(name).Number(value);
  return HandedOver(json.Raw("}").Text());
}

// A field's commands as the page's script carries them out: only those
// that do something, by their names in FieldCommands; a tip to show with
// why a text was refused (an index of the description's refusals; 0: the
// field's whole text) and how long it shows.
constexpr std::pair<const char*, bool FieldCommands::*> kFlags[] = {
    {"takeFocus", &FieldCommands::takeFocus},
    {"newUndoStep", &FieldCommands::newUndoStep},
    {"letTheToolkitInsert", &FieldCommands::letTheToolkitInsert},
    {"forgetUndoHistory", &FieldCommands::forgetUndoHistory},
    {"selectAll", &FieldCommands::selectAll},
    {"showFromBeginning", &FieldCommands::showFromBeginning},
    {"scrollToBeginning", &FieldCommands::scrollToBeginning},
};
char* Commands(const FieldCommands& commands) {
  Json json;
  json.Raw("{");
  for (const auto& [name, flag] : kFlags) {
    if (commands.*flag) json.Key(name).Flag(true);
  }
  if (commands.replaced) {
    json.Key("replaced")
        .Numbers({static_cast<long>(commands.replaced->start),
                  static_cast<long>(commands.replaced->end)});
    json.Key("taken").Number(static_cast<long>(commands.taken));
  }
  if (commands.restAfter) json.Key("restAfter").Number(*commands.restAfter);
  if (commands.tip.what == TipCommand::Do::Show) {
    json.Key("showTip").Raw("{").Key("refusal").Number(static_cast<long>(commands.tip.refusal));
    json.Key("milliseconds").Number(commands.tip.milliseconds).Raw("}");
  }
  if (commands.tip.what == TipCommand::Do::Hide) json.Key("hideTip").Flag(true);
  return HandedOver(json.Raw("}").Text());
}

FieldView View(int length, int selectionStart, int selectionEnd) {
  return {static_cast<std::size_t>(length),
          {static_cast<std::size_t>(selectionStart), static_cast<std::size_t>(selectionEnd)}};
}

// Whether the text of `field`, `length` characters long in `room` pixels,
// is cut: measured by the page only where the rule needs it.
bool Cut(int field, int length, int room) {
  return WholeTextTip(static_cast<std::size_t>(length), room,
                      [field] { return std::pair(true, PageFieldTextWidth(field)); });
}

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
  json.Raw("{").Key("stacked").Flag(layout.arrangement == Arrangement::Stacked);
  json.Key("places").Raw("[");
  for (const ControlDefinition& control : kControls) {
    json.Item().Rect(layout.InWindow(control.id));
  }
  json.Raw("]").Key("fonts").Raw("[");
  for (const Font& font : layout.fonts) {
    json.Item().Raw("[").Number(font.height).Raw(",").Flag(font.bold).Raw("]");
  }
  json.Raw("]");
  const Size client = ClientArea(layout);
  json.Key("client").Numbers({client.width, client.height});
  json.Raw("}");
  return HandedOver(json.Text());
}

// What a key does on a control, as JSON: the action (a number of the
// description's actions) and the control the focus goes to.
EMSCRIPTEN_KEEPALIVE char* dunmere_on_key(int control, int key, int shift, int ctrl, int alt) {
  const KeyResponse response = OnKey(static_cast<Control>(control),
                                     {static_cast<Key>(key), shift != 0, ctrl != 0, alt != 0});
  return NamedNumbers({{"action", static_cast<long>(response.action)},
                       {"target", static_cast<long>(Index(response.target))}});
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

// The fields' behaviour for the page, which hands it to each of the
// functions below; it lasts as long as the page. The fields are numbered
// as EditField, the other enumerations as the description names them. Each
// answers the commands (Commands) as JSON.
EMSCRIPTEN_KEEPALIVE FieldBehaviour* dunmere_fields() {
  return new (std::nothrow) FieldBehaviour(UndoHistory::ToolkitBound);
}

// An event of a field that brings no text, with its detail (the focus's
// reason as it comes, its loss as it goes) and, where the rule measures
// the field, its text's length and room in pixels.
EMSCRIPTEN_KEEPALIVE char* dunmere_field_event(FieldBehaviour* fields, int event, int field,
                                               int detail, int length, int room) {
  const auto which = static_cast<EditField>(field);
  switch (static_cast<FieldEvent>(event)) {
    case FieldEvent::FocusIn:
      return Commands(
          fields->FocusIn(which, static_cast<FocusReason>(detail), Cut(field, length, room)));
    case FieldEvent::FocusOut:
      return Commands(fields->FocusOut(which, static_cast<FocusLoss>(detail)));
    case FieldEvent::ProgramWrote:
      return Commands(fields->ProgramWrote(which));
    case FieldEvent::TextChanged:
      return Commands(
          fields->TextChanged(which, TextFits(static_cast<std::size_t>(length), room,
                                              [field] { return PageFieldTextWidth(field); })));
    case FieldEvent::DoubleClicked:
      return Commands(fields->DoubleClicked(which));
    case FieldEvent::PointerEnters:
      return Commands(fields->PointerEnters(which));
    case FieldEvent::PointerRests:
      return Commands(fields->PointerRests(which, Cut(field, length, room)));
    case FieldEvent::PointerLeaves:
      return Commands(fields->PointerLeaves(which));
    case FieldEvent::TipExpired:
      break;
  }
  return Commands(fields->TipExpired(which));
}

// A text that comes into a field (its length and selection given; at
// `place` for a drop), decided as it comes: Begin (null when there is no
// memory for it), then Feed with each part written to the buffer (up to
// its size in UTF-16 units) while it answers 1, then End, which lets the
// insertion go and answers its commands.
EMSCRIPTEN_KEEPALIVE Insertion* dunmere_insertion_begin(FieldBehaviour* fields, int field, int way,
                                                        int length, int selectionStart,
                                                        int selectionEnd, int place) {
  return new (std::nothrow)
      Insertion(*fields, static_cast<EditField>(field), static_cast<InsertionWay>(way),
                View(length, selectionStart, selectionEnd), static_cast<std::size_t>(place));
}
EMSCRIPTEN_KEEPALIVE char16_t* dunmere_insertion_buffer(Insertion* insertion) {
  return insertion->buffer;
}
EMSCRIPTEN_KEEPALIVE int dunmere_insertion_buffer_size() { return Insertion::kBufferUnits; }
EMSCRIPTEN_KEEPALIVE int dunmere_insertion_feed(Insertion* insertion, int count) {
  insertion->given += static_cast<std::size_t>(count);
  const std::u16string_view part(insertion->buffer, static_cast<std::size_t>(count));
  return insertion->decider.Feed(part) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE char* dunmere_insertion_end(Insertion* insertion) {
  const InsertionDecider& decider = insertion->decider;
  char* commands = Commands(insertion->fields.Insert(
      insertion->field, insertion->way, {decider.Refused(), decider.Inserted(), insertion->given},
      insertion->view, insertion->place));
  delete insertion;
  return commands;
}

// Where an input method's text went, told only afterwards: as JSON, its
// start and end in the text after it.
EMSCRIPTEN_KEEPALIVE char* dunmere_inserted_part(int length, int selectionStart, int selectionEnd,
                                                 int lengthAfter) {
  const Selection part = InsertedPart(View(length, selectionStart, selectionEnd),
                                      static_cast<std::size_t>(lengthAfter));
  return NamedNumbers(
      {{"start", static_cast<long>(part.start)}, {"end", static_cast<long>(part.end)}});
}

// Where the caret goes as the key rule moves it in a field (StepCaret), as
// JSON: the selection's anchor and its caret.
EMSCRIPTEN_KEEPALIVE char* dunmere_step_caret(int length, int anchor, int caret, int forward,
                                              int extend) {
  const CaretPlace to =
      StepCaret({static_cast<std::size_t>(anchor), static_cast<std::size_t>(caret)},
                static_cast<std::size_t>(length), forward != 0, extend != 0);
  return NamedNumbers(
      {{"anchor", static_cast<long>(to.anchor)}, {"caret", static_cast<long>(to.caret)}});
}

// A control's colours on a page whose form colour and text colour are given
// (0xRRGGBB), as JSON: whether it has a background of its own, its
// background, its text colour.
EMSCRIPTEN_KEEPALIVE char* dunmere_colours(int role, int form, int text) {
  const RoleColours result =
      ColoursOf(static_cast<ColourRole>(role), {static_cast<Rgb>(form), static_cast<Rgb>(text)});
  Json json;
  json.Raw("{").Key("ownBackground").Flag(result.ownBackground);
  json.Key("background").Number(static_cast<long>(result.background));
  json.Key("text").Number(static_cast<long>(result.text)).Raw("}");
  return HandedOver(json.Text());
}

// The page's error box was closed.
EMSCRIPTEN_KEEPALIVE void dunmere_failure_box_closed() { PageForm::failureBoxes.Closed(); }

// The decimal separator of the browser's first language, read again.
EMSCRIPTEN_KEEPALIVE void dunmere_load_separator() { LoadSystemNumberFormatSettings(); }

}  // extern "C"
