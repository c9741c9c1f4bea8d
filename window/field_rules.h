// What an edit field takes, whatever the toolkit that draws it: a longest
// text, and line breaks at the end of a paste dropped.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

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

// Whether a text `width` pixels wide fits a field with room for `room`. A
// text that fits is shown from its beginning, whatever was shown before it.
constexpr bool FitsInField(int width, int room) { return width <= room; }

// Whether a field shows its whole text as a tip, on hovering and on taking
// the focus: a text of `length` characters that is `width` pixels wide in a
// field with room for `room`.
constexpr bool ShowsWholeTextTip(std::size_t length, int width, int room) {
  return length <= kLongestWholeTextTip && !FitsInField(width, room);
}

// The whole-text tip of a field whose text is `length` characters long and
// has `room` pixels: the text, where the field cuts it, else an empty text.
// `measure()` gives the text and its width in pixels, as a pair; it is not
// asked for a text too long for a tip, so that a long paste costs no
// keystroke a measure of it.
template <class Measure>
auto WholeTextTip(std::size_t length, int room, Measure&& measure) {
  using Text = decltype(measure().first);
  if (length > kLongestWholeTextTip) return Text();
  auto [text, width] = measure();
  return ShowsWholeTextTip(length, width, room) ? std::move(text) : Text();
}

// A tip shown below a field (its whole text on taking the focus, or why a
// text was not taken) stands this many pixels below it, where the eye is,
inline constexpr int kTipGap = 2;
// and goes after the desktop's time for tooltips, or this where the desktop
// gives none.
inline constexpr int kTipMilliseconds = 5000;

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

// Decides a paste as its text comes, in parts, reading no further than the
// decision needs: the paste inserts the text without its line breaks at
// the end, or nothing (and the field says why) when that would not fit; a
// text too long shows it in its first character past the field's room that
// is no line break, however long the rest of it is.
class PasteDecider {
 public:
  // For a paste over `selected` of the field's `length` characters.
  constexpr PasteDecider(std::size_t length, std::size_t selected)
      : room_(static_cast<std::size_t>(kMaxFieldLength) - (length - selected)) {}

  // Takes the next part of the text; false once the rest cannot change the decision.
  template <class Char>
  constexpr bool Feed(std::basic_string_view<Char> part) {
    for (const Char c : part) {
      if (c != Char('\n') && c != Char('\r')) {
        if (read_ >= room_) {
          refused_ = true;
          return false;
        }
        kept_ = read_ + 1;
      }
      ++read_;
    }
    return true;
  }

  // Once the text has been fed (or Feed said no more is needed): whether
  // it is taken, and how many of its first characters are inserted.
  constexpr bool Taken() const { return !refused_; }
  constexpr std::size_t Inserted() const { return refused_ ? 0 : kept_; }

 private:
  std::size_t room_;
  std::size_t read_ = 0;
  std::size_t kept_ = 0;  // the characters up to the last that is no line break
  bool refused_ = false;
};

template <class Char>
struct PasteDecision {
  bool taken;
  std::basic_string_view<Char> inserted;
};

// What a paste of `text` over `selected` of the field's `length` characters inserts.
template <class Char>
constexpr PasteDecision<Char> DecidePaste(std::basic_string_view<Char> text, std::size_t length,
                                          std::size_t selected) {
  PasteDecider decider(length, selected);
  decider.Feed(text);
  return {decider.Taken(), text.substr(0, decider.Inserted())};
}

// The same for a text that ends at a NUL within `capacity` characters (a
// clipboard's), read no further than the decision needs.
template <class Char>
constexpr PasteDecision<Char> DecidePaste(const Char* text, std::size_t capacity,
                                          std::size_t length, std::size_t selected) {
  PasteDecider decider(length, selected);
  for (std::size_t i = 0; i < capacity && text[i] != Char(0); ++i) {
    if (!decider.Feed(std::basic_string_view<Char>(text + i, 1))) break;
  }
  return {decider.Taken(), std::basic_string_view<Char>(text, decider.Inserted())};
}

}  // namespace dunmere
