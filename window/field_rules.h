// What an edit field takes, whatever the toolkit that draws it: a longest
// text, and line breaks at the end of a paste dropped.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace dunmere {

// The most characters a field holds. Longer than any number that the
// conversions can tell apart from its neighbours, and short enough that
// the field answers every keystroke at once.
inline constexpr int kMaxFieldLength = 32767;

// The tip that says why a typed or pasted text was not taken.
inline constexpr const char* kFieldTooLongMessage =
    "Not taken: a field holds at most 32767 characters.";

// Whether `message` names kMaxFieldLength in decimal digits.
constexpr bool NamesTheLongestText(std::string_view message) {
  char digits[16] = {};
  std::size_t count = 0;
  for (int rest = kMaxFieldLength; rest > 0; rest /= 10) digits[count++] = char('0' + rest % 10);
  std::reverse(digits, digits + count);
  return message.find(std::string_view(digits, count)) != std::string_view::npos;
}
static_assert(NamesTheLongestText(kFieldTooLongMessage), "the tip must name the limit");

// A number wider than its field shows only its beginning (4.8605035044 of
// 4.86050350442303E15 passes for a plausible result), so the whole text is
// shown on hovering and focusing the field: a text of at most this many
// characters, as no number is longer; a longer one (a long paste) is not
// repeated.
inline constexpr std::size_t kLongestWholeTextTip = 64;

// Whether a field shows its whole text as a tip, on hovering and on taking
// the focus: a text of `length` characters that is `width` pixels wide in a
// field with room for `room`.
constexpr bool ShowsWholeTextTip(std::size_t length, int width, int room) {
  return length <= kLongestWholeTextTip && width > room;
}

// A field holds one number: a double-click selects all of it, not the
// digits between its sign, separator and exponent.
struct Selection {
  std::size_t start, end;
  friend bool operator==(const Selection&, const Selection&) = default;
};
constexpr Selection DoubleClickSelection(std::size_t length) { return {0, length}; }

// How many characters at the end of `text` are line breaks (LF, CRLF or
// CR). A text copied from a line of a document often brings its line break
// along; a paste drops them. Any other line break stays, and makes the text
// no number.
template <class Char>
constexpr std::size_t TrailingLineBreaks(std::basic_string_view<Char> text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == Char('\n') || text[end - 1] == Char('\r'))) --end;
  return text.size() - end;
}

// Whether a paste of `pasted` characters (its line breaks at the end
// dropped) over `selected` of the field's `length` characters is taken
// whole. It is refused whole otherwise: never a number cut short.
constexpr bool PasteFits(std::size_t length, std::size_t selected, std::size_t pasted) {
  return length - selected + pasted <= static_cast<std::size_t>(kMaxFieldLength);
}

// What a paste of `text` over `selected` of the field's `length` characters
// inserts: the text without its line breaks at the end, or nothing (and the
// field says why) when that would not fit.
template <class Char>
struct PasteDecision {
  bool taken;
  std::basic_string_view<Char> inserted;
};
template <class Char>
constexpr PasteDecision<Char> DecidePaste(std::basic_string_view<Char> text, std::size_t length,
                                          std::size_t selected) {
  text.remove_suffix(TrailingLineBreaks(text));
  if (!PasteFits(length, selected, text.size())) return {false, {}};
  return {true, text};
}

// The same for a text that ends at a NUL within `capacity` characters (a
// clipboard's), read no further than the decision needs: a text too long
// shows it in the first character past the room that is no line break,
// however long it is.
template <class Char>
constexpr PasteDecision<Char> DecidePaste(const Char* text, std::size_t capacity,
                                          std::size_t length, std::size_t selected) {
  const std::size_t room = static_cast<std::size_t>(kMaxFieldLength) - (length - selected);
  std::size_t end = 0;
  while (end < capacity && end <= room && text[end] != Char(0)) ++end;
  // Past the room, only line breaks may follow, up to the end.
  while (end < capacity && (text[end] == Char('\n') || text[end] == Char('\r'))) ++end;
  if (end < capacity && text[end] != Char(0)) return {false, {}};
  return DecidePaste(std::basic_string_view<Char>(text, end), length, selected);
}

}  // namespace dunmere
