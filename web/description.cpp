// The window description for the page, read once when the site is made
// (web/make_site.py runs this module under node) and written into the
// page's script, so that the module the page carries holds none of it.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "about_text.h"
#include "field_behaviour.h"
#include "field_events.h"
#include "focus.h"
#include "handlers.h"
#include "json.h"
#include "layout.h"

namespace dunmere {
namespace {

// An enumeration's values under the names the page knows them by: every
// value from the first to `last`, in order, so that a number the module
// gives or takes is the value the page names. Checked as this is compiled.
template <class Enum, std::size_t N>
using NamedValues = std::array<std::pair<const char*, Enum>, N>;

template <class Enum, std::size_t N>
constexpr bool EveryValueInOrder(const NamedValues<Enum, N>& named, Enum last) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(named[i].second) != i) return false;
  }
  return static_cast<std::size_t>(last) + 1 == N;
}

// A value under its own name: the name cannot stand for another value.
#define DUNMERE_NAMED(Enum, value) \
  std::pair { #value, Enum::value }

constexpr NamedValues<ControlKind, 4> kKinds{
    {DUNMERE_NAMED(ControlKind, GroupBox), DUNMERE_NAMED(ControlKind, Label),
     DUNMERE_NAMED(ControlKind, Edit), DUNMERE_NAMED(ControlKind, Button)}};
static_assert(EveryValueInOrder(kKinds, ControlKind::Button));

// By the names of the browser's KeyboardEvent.key, but for the two that
// stand for many.
constexpr NamedValues<Key, 12> kKeys{{{"Tab", Key::Tab},
                                      {"Enter", Key::Enter},
                                      {" ", Key::Space},
                                      {"Escape", Key::Escape},
                                      {"ArrowLeft", Key::Left},
                                      {"ArrowRight", Key::Right},
                                      {"ArrowUp", Key::Up},
                                      {"ArrowDown", Key::Down},
                                      {"PageUp", Key::PageUp},
                                      {"PageDown", Key::PageDown},
                                      {"Printable", Key::Printable},
                                      {"Other", Key::Other}}};
static_assert(EveryValueInOrder(kKeys, Key::Other));

constexpr NamedValues<KeyAction, 6> kActions{
    {DUNMERE_NAMED(KeyAction, Toolkit), DUNMERE_NAMED(KeyAction, Nothing),
     DUNMERE_NAMED(KeyAction, Press), DUNMERE_NAMED(KeyAction, Focus),
     DUNMERE_NAMED(KeyAction, CaretBackward), DUNMERE_NAMED(KeyAction, CaretForward)}};
static_assert(EveryValueInOrder(kActions, KeyAction::CaretForward));

// The field behaviour's events.
constexpr NamedValues<FocusReason, 5> kFocusReasons{
    {DUNMERE_NAMED(FocusReason, Key), DUNMERE_NAMED(FocusReason, Click),
     DUNMERE_NAMED(FocusReason, Start), DUNMERE_NAMED(FocusReason, Drop),
     DUNMERE_NAMED(FocusReason, Restored)}};
static_assert(EveryValueInOrder(kFocusReasons, FocusReason::Restored));

constexpr NamedValues<FocusLoss, 3> kFocusLosses{{DUNMERE_NAMED(FocusLoss, ToAnotherControl),
                                                  DUNMERE_NAMED(FocusLoss, WithTheWindow),
                                                  DUNMERE_NAMED(FocusLoss, ToItsMenu)}};
static_assert(EveryValueInOrder(kFocusLosses, FocusLoss::ToItsMenu));

constexpr NamedValues<InsertionWay, 5> kInsertionWays{
    {DUNMERE_NAMED(InsertionWay, Typed), DUNMERE_NAMED(InsertionWay, Pasted),
     DUNMERE_NAMED(InsertionWay, PastedAtPointer), DUNMERE_NAMED(InsertionWay, Dropped),
     DUNMERE_NAMED(InsertionWay, Composed)}};
static_assert(EveryValueInOrder(kInsertionWays, InsertionWay::Composed));

constexpr NamedValues<FieldEvent, 9> kFieldEvents{
    {DUNMERE_NAMED(FieldEvent, FocusIn), DUNMERE_NAMED(FieldEvent, FocusOut),
     DUNMERE_NAMED(FieldEvent, ProgramWrote), DUNMERE_NAMED(FieldEvent, TextChanged),
     DUNMERE_NAMED(FieldEvent, DoubleClicked), DUNMERE_NAMED(FieldEvent, PointerEnters),
     DUNMERE_NAMED(FieldEvent, PointerRests), DUNMERE_NAMED(FieldEvent, PointerLeaves),
     DUNMERE_NAMED(FieldEvent, TipExpired)}};
static_assert(EveryValueInOrder(kFieldEvents, FieldEvent::TipExpired));
#undef DUNMERE_NAMED

template <class Enum, std::size_t N>
void Write(Json& json, const NamedValues<Enum, N>& named) {
  json.Raw("{");
  for (const auto& [name, value] : named) json.Key(name).Number(static_cast<long>(value));
  json.Raw("}");
}

template <std::size_t N>
void Write(Json& json, const std::array<Control, N>& controls) {
  json.Raw("[");
  for (Control control : controls) json.Item().Number(static_cast<long>(Index(control)));
  json.Raw("]");
}

void WriteControls(Json& json) {
  json.Raw("[");
  for (const ControlDefinition& control : kControls) {
    const auto group = GroupOf(control.id);
    json.Item().Raw("{").Key("name").String(control.name);
    json.Key("kind").Number(static_cast<long>(control.kind));
    json.Key("text").String(control.text);
    json.Key("font").Number(static_cast<long>(control.font));
    json.Key("colour").Number(static_cast<long>(control.colour));
    json.Key("tabStop").Flag(IsTabStop(control.id));
    json.Key("group").Number(group ? static_cast<long>(Index(*group)) : -1);
    json.Key("accessibleName").String(Accessibility(control.id).name);
    json.Key("description").String(Accessibility(control.id).description);
    json.Raw("}");
  }
  json.Raw("]");
}

// The description's members, each written by its own writer.
// clang-format off
constexpr std::pair<const char*, void (*)(Json&)> kMembers[] = {
    {"controls", WriteControls},
    {"arrowPath", [](Json& json) { Write(json, kArrowPath); }},
    {"firstFocus", [](Json& json) { json.Number(static_cast<long>(Index(kFirstFocus))); }},
    {"faces", [](Json& json) {
       json.Raw("[");
       for (const char* face : kFaces) json.Item().String(face);
       json.Raw("]");
     }},
    {"genericFamily", [](Json& json) { json.String(kGenericFamily); }},
    {"tipFont", [](Json& json) {
       json.Raw("[").Number(kTipFont.height).Raw(",").Flag(kTipFont.bold).Raw("]");
     }},
    {"kinds", [](Json& json) { Write(json, kKinds); }},
    {"keys", [](Json& json) { Write(json, kKeys); }},
    {"actions", [](Json& json) { Write(json, kActions); }},
    {"focusReasons", [](Json& json) { Write(json, kFocusReasons); }},
    {"focusLosses", [](Json& json) { Write(json, kFocusLosses); }},
    {"insertionWays", [](Json& json) { Write(json, kInsertionWays); }},
    {"fieldEvents", [](Json& json) { Write(json, kFieldEvents); }},
    {"fields", [](Json& json) { Write(json, kFieldControls); }},
    {"caption", [](Json& json) { json.String(kMainWindow.caption); }},
    {"windowFont", [](Json& json) { json.Number(static_cast<long>(FontRole::Window)); }},
    {"failureCaption", [](Json& json) { json.String(FailureCaption(kMainWindow.caption)); }},
    {"messageButton", [](Json& json) {
       json.Numbers({kMessageBoxButton.width, kMessageBoxButton.height});
     }},
    {"leastUprightPercent", [](Json& json) { json.Number(kLeastUprightPercent); }},
    {"aboutText", [](Json& json) { json.String(kAboutText); }},
    {"aboutCaption", [](Json& json) { json.String(kAboutCaption); }},
    {"aboutVersion", [](Json& json) { json.String(kAboutVersion); }},
    {"refusals", [](Json& json) {
       json.Raw("[");
       for (Refusal refusal :
            {Refusal::None, Refusal::TooLong, Refusal::LineBreak, Refusal::Nul, Refusal::Tab}) {
         json.Item().String(RefusalMessage(refusal));
       }
       json.Raw("]");
     }},
    {"maxLength", [](Json& json) { json.Number(kMaxFieldLength); }},
    {"announcementDelay", [](Json& json) { json.Number(kAnnouncementDelayMilliseconds); }},
    {"tipGap", [](Json& json) { json.Number(kTipGap); }},
};
// clang-format on

}  // namespace
}  // namespace dunmere

using namespace dunmere;

extern "C" {

// The window description for the page to draw, as JSON: each control (its
// name, kind, text, font and colour roles, whether Tab stops on it, the
// group box it belongs to (GroupOf), its accessible texts), the arrow path
// (the order the page puts them in), the first focus, the faces, the
// numbers of the kinds, keys and actions that the module's answers use and
// of the fields' events, the focus's reasons and losses and the
// insertions' ways that the field behaviour's functions take, the fields'
// controls by EditField, the
// window's caption, font role and failure caption, the message box's
// button, the fixed texts and the fields' bound. What a key does comes from
// dunmere_on_key, what a field does from the field behaviour's functions.
EMSCRIPTEN_KEEPALIVE char* dunmere_description() {
  Json json;
  json.Raw("{");
  for (const auto& [name, write] : kMembers) write(json.Key(name));
  json.Raw("}");
  return HandedOver(json.Text());
}

}  // extern "C"
