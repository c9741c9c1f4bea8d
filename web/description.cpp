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
#include "focus.h"
#include "handlers.h"
#include "json.h"
#include "layout.h"

namespace dunmere {
namespace {

template <std::size_t N>
void Names(Json& json, std::string_view key, const std::array<Control, N>& controls) {
  json.Key(key).Raw("[");
  for (Control control : controls) json.Item().Number(static_cast<long>(Index(control)));
  json.Raw("]");
}

std::string description;

}  // namespace
}  // namespace dunmere

using namespace dunmere;

extern "C" {

// The window description for the page to draw, as JSON: each control (its
// name, kind, text, font and colour roles, whether Tab stops on it, the
// group box it belongs to (GroupOf), the field that shows what its click gives, its
// accessible texts), the arrow path (the order the page puts them in), the
// first focus, the faces, the window's caption, font role and failure
// caption, the message box's button, the fixed texts. Tab and the other
// keys go through dunmere_on_key.
EMSCRIPTEN_KEEPALIVE const char* dunmere_description() {
  if (!description.empty()) return description.c_str();
  Json json;
  json.Raw("{").Key("controls").Raw("[");
  for (const ControlDefinition& control : kForm1Controls) {
    json.Item().Raw("{").Key("name").String(control.name);
    json.Key("kind").Number(static_cast<long>(control.kind));
    json.Key("text").String(control.text);
    json.Key("font").Number(static_cast<long>(control.font));
    json.Key("colour").Number(static_cast<long>(control.colour));
    json.Key("tabStop").Raw(IsTabStop(control.id) ? "true" : "false");
    const auto group = GroupOf(control.id);
    json.Key("group").Number(group ? static_cast<long>(Index(*group)) : -1);
    json.Key("accessibleName").String(Accessibility(control.id).name);
    json.Key("description").String(Accessibility(control.id).description);
    json.Raw("}");
  }
  json.Raw("]");
  Names(json, "arrowPath", kArrowPath);
  json.Key("firstFocus").Number(static_cast<long>(Index(kFirstFocus)));
  json.Key("faces").Raw("[");
  for (const char* face : kFaces) json.Item().String(face);
  json.Raw("]");
  json.Key("genericFamily").String(kGenericFamily);
  json.Key("tipFont").Raw("[").Number(kTipFont.height).Raw(",").Raw(kTipFont.bold ? "true" : "false").Raw("]");
  // The names of the values of the enumerations the functions take and give.
  json.Key("kinds").Raw("{");
  json.Key("GroupBox").Number(static_cast<long>(ControlKind::GroupBox));
  json.Key("Label").Number(static_cast<long>(ControlKind::Label));
  json.Key("Edit").Number(static_cast<long>(ControlKind::Edit));
  json.Key("Button").Number(static_cast<long>(ControlKind::Button));
  json.Raw("}").Key("keys").Raw("{");
  const std::pair<const char*, Key> keys[] = {
      {"Tab", Key::Tab},           {"Enter", Key::Enter},         {" ", Key::Space},
      {"Escape", Key::Escape},     {"ArrowLeft", Key::Left},      {"ArrowRight", Key::Right},
      {"ArrowUp", Key::Up},        {"ArrowDown", Key::Down},      {"PageUp", Key::PageUp},
      {"PageDown", Key::PageDown}, {"Printable", Key::Printable}, {"Other", Key::Other}};
  for (const auto& [name, key] : keys) json.Key(name).Number(static_cast<long>(key));
  json.Raw("}").Key("actions").Raw("{");
  const std::pair<const char*, KeyAction> actions[] = {{"Toolkit", KeyAction::Toolkit},
                                                       {"Nothing", KeyAction::Nothing},
                                                       {"Press", KeyAction::Press},
                                                       {"Focus", KeyAction::Focus},
                                                       {"CaretBackward", KeyAction::CaretBackward},
                                                       {"CaretForward", KeyAction::CaretForward}};
  for (const auto& [name, action] : actions) json.Key(name).Number(static_cast<long>(action));
  json.Raw("}").Key("fields").Raw("[");
  for (EditField field : {EditField::Edit1, EditField::Edit2, EditField::Edit3, EditField::Edit4}) {
    json.Item().Number(static_cast<long>(Index(FieldControl(field))));
  }
  json.Raw("]");
  json.Key("caption").String(kForm1Window.caption);
  json.Key("windowFont").Number(static_cast<long>(FontRole::Window));
  json.Key("failureCaption").String(FailureCaption(kForm1Window.caption));
  json.Key("messageButton").Numbers({kMessageBoxButton.width, kMessageBoxButton.height});
  json.Key("leastUprightPercent").Number(kLeastUprightPercent);
  json.Key("aboutText").String(kAboutText).Key("aboutCaption").String(kAboutCaption);
  json.Key("aboutVersion").String(kAboutVersion);
  json.Key("refusals").Raw("[");
  for (Refusal refusal :
       {Refusal::None, Refusal::TooLong, Refusal::LineBreak, Refusal::Nul, Refusal::Tab}) {
    json.Item().String(RefusalMessage(refusal));
  }
  json.Raw("]");
  json.Key("maxLength").Number(kMaxFieldLength);
  json.Key("announcementDelay").Number(kAnnouncementDelayMilliseconds);
  json.Key("tipGap").Number(kTipGap).Key("tipMilliseconds").Number(kTipMilliseconds);
  // What a field does as the focus comes and goes, by how, and how long
  // the pointer's tip waits (the others show at once): the field
  // behaviour's answers, as data.
  const auto flag = [](bool set) { return set ? "true" : "false"; };
  json.Key("focusIn").Raw("{");
  for (const auto& [name, reason] : {std::pair{"Key", FocusReason::Key},
                                     std::pair{"Click", FocusReason::Click},
                                     std::pair{"Start", FocusReason::Start}}) {
    const FocusInCommands commands = OnFocusIn(reason);
    json.Key(name).Raw("{").Key("selectAll").Raw(flag(commands.selectAll));
    json.Key("showWholeTextTip").Raw(flag(commands.showWholeTextTip)).Raw("}");
  }
  json.Raw("}").Key("showsFromTheBeginning").Raw("{");
  for (const auto& [name, loss] : {std::pair{"ToAnotherControl", FocusLoss::ToAnotherControl},
                                   std::pair{"WithTheWindow", FocusLoss::WithTheWindow}}) {
    json.Key(name).Raw(flag(OnFocusOut(loss).showFromBeginning));
  }
  json.Raw("}").Key("pointerTipDelay").Number(PlaceTip(TipCause::Pointer).delayMilliseconds);
  json.Raw("}");
  description = json.Text();
  return description.c_str();
}

}  // extern "C"
