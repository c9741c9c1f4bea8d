#include "posix/x_selection.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace dunmere::x_selection {
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A property is read in parts of this many 32-bit units (1 MB).
constexpr std::uint32_t kPartUnits = 1 << 18;

xcb_atom_t Atom(xcb_connection_t* x, std::string_view name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(
          x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// How long a wait goes on before it looks whether it was cancelled.
constexpr int kCancelCheckMilliseconds = 50;

// The next event that `wanted` accepts, within `patience`; null after it,
// or once `cancel` is set.
template <class Wanted>
Reply<xcb_generic_event_t> WaitFor(xcb_connection_t* x, std::chrono::milliseconds patience,
                                   const std::atomic<bool>& cancel, Wanted&& wanted) {
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
      Reply<xcb_generic_event_t> held(event, &std::free);
      if (wanted(*held)) return held;
    }
    if (xcb_connection_has_error(x)) return {nullptr, &std::free};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || cancel) return {nullptr, &std::free};
    pollfd descriptor{xcb_get_file_descriptor(x), POLLIN, 0};
    poll(&descriptor, 1,
         static_cast<int>(std::min<long long>(left.count(), kCancelCheckMilliseconds)));
  }
}

// Reads the property `property` of `window` from `offset` units on, and
// deletes it once read whole; the part's bytes go to `part`.
struct PropertyPart {
  Reply<xcb_get_property_reply_t> reply{nullptr, &std::free};
  std::string_view bytes() const {
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
  }
};
PropertyPart ReadPart(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property,
                      std::uint32_t offset, bool remove) {
  return {Reply<xcb_get_property_reply_t>(
      xcb_get_property_reply(x,
                             xcb_get_property(x, remove ? 1 : 0, window, property,
                                              XCB_GET_PROPERTY_TYPE_ANY, offset, kPartUnits),
                             nullptr),
      &std::free)};
}

// A connection of its own, with a window, unseen, where the owner puts the
// text, and the names the transfer uses.
struct Requestor {
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection{nullptr, &xcb_disconnect};
  xcb_window_t window = 0;
  xcb_atom_t utf8 = XCB_ATOM_NONE, incremental = XCB_ATOM_NONE, property = XCB_ATOM_NONE;
  xcb_connection_t* x() const { return connection.get(); }
};

// Null where the X server `display` names cannot be reached.
std::unique_ptr<Requestor> Connect(const char* display) {
  auto requestor = std::make_unique<Requestor>();
  int screenNumber = 0;
  requestor->connection.reset(xcb_connect(display, &screenNumber));
  xcb_connection_t* x = requestor->x();
  if (xcb_connection_has_error(x)) return nullptr;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  for (int n = 0; n < screenNumber && screens.rem > 0; ++n) xcb_screen_next(&screens);
  if (screens.rem == 0) return nullptr;
  requestor->window = xcb_generate_id(x);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(x, XCB_COPY_FROM_PARENT, requestor->window, screens.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  requestor->utf8 = Atom(x, "UTF8_STRING");
  requestor->incremental = Atom(x, "INCR");
  requestor->property = Atom(x, "DUNMERE_SELECTION");
  return requestor;
}

// The whole text in the property, read a part at a time from `first`.
Outcome ReadWhole(const Requestor& requestor, PropertyPart first,
                  const std::function<bool(std::string_view utf8)>& part) {
  for (std::uint32_t offset = 0;;) {
    PropertyPart each =
        offset == 0 ? std::move(first)
                    : ReadPart(requestor.x(), requestor.window, requestor.property, offset, false);
    if (!each.reply || each.reply->type != requestor.utf8) return Outcome::NoText;
    if (!part(each.bytes()) || each.reply->bytes_after == 0) return Outcome::Read;
    offset += static_cast<std::uint32_t>(each.bytes().size() / 4);
  }
}

// In increments: each is put into the property once the one before is
// deleted, and an empty one ends the text. Once `part` wants no more, the
// rest is still taken and dropped, so that the owner ends the transfer as
// the protocol has it: one whose requestor goes in the middle may fail
// (xclip ends on the error, and the clipboard with it).
Outcome ReadIncrements(const Requestor& requestor,
                       const std::function<bool(std::string_view utf8)>& part,
                       std::chrono::milliseconds patience, const std::atomic<bool>& cancel) {
  xcb_connection_t* x = requestor.x();
  xcb_delete_property(x, requestor.window, requestor.property);
  xcb_flush(x);
  bool wanted = true;
  for (;;) {
    auto changed = WaitFor(x, patience, cancel, [&](const xcb_generic_event_t& event) {
      if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
      const auto& notice = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      return notice.atom == requestor.property && notice.state == XCB_PROPERTY_NEW_VALUE;
    });
    if (!changed) return cancel ? Outcome::Cancelled : Outcome::TimedOut;
    PropertyPart increment = ReadPart(x, requestor.window, requestor.property, 0, true);
    xcb_flush(x);
    if (!increment.reply) return Outcome::NoText;
    if (increment.bytes().empty()) return Outcome::Read;
    // An increment larger than a part: the rest of it is read too.
    for (std::uint32_t offset = 0;;) {
      wanted = wanted && part(increment.bytes());
      if (increment.reply->bytes_after == 0) break;
      offset += static_cast<std::uint32_t>(increment.bytes().size() / 4);
      increment = ReadPart(x, requestor.window, requestor.property, offset, true);
      if (!increment.reply) return Outcome::NoText;
    }
  }
}

}  // namespace

Outcome Read(const char* display, Which which,
             const std::function<bool(std::string_view utf8)>& part,
             std::chrono::milliseconds patience, const std::atomic<bool>& cancel) {
  const std::unique_ptr<Requestor> requestor = Connect(display);
  if (!requestor) return Outcome::NoDisplay;
  xcb_connection_t* x = requestor->x();
  const xcb_atom_t selection =
      which == Which::Clipboard ? Atom(x, "CLIPBOARD") : xcb_atom_t{XCB_ATOM_PRIMARY};
  xcb_convert_selection(x, requestor->window, selection, requestor->utf8, requestor->property,
                        XCB_CURRENT_TIME);
  xcb_flush(x);
  auto notified = WaitFor(x, patience, cancel, [](const xcb_generic_event_t& event) {
    return (event.response_type & 0x7F) == XCB_SELECTION_NOTIFY;
  });
  if (!notified) return cancel ? Outcome::Cancelled : Outcome::TimedOut;
  if (reinterpret_cast<xcb_selection_notify_event_t*>(notified.get())->property == XCB_ATOM_NONE)
    return Outcome::NoText;
  PropertyPart first = ReadPart(x, requestor->window, requestor->property, 0, false);
  if (!first.reply) return Outcome::NoText;
  if (first.reply->type == requestor->incremental)
    return ReadIncrements(*requestor, part, patience, cancel);
  return ReadWhole(*requestor, std::move(first), part);
}

}  // namespace dunmere::x_selection
