// What an edit field takes, whatever the toolkit that draws it: one line of
// at most a longest text, typed, pasted or dropped.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace dunmere {

// The most characters a field holds. Longer than any number that the
// conversions can tell apart from its neighbours, and short enough that
// the field answers every keystroke at once.
inline constexpr int kMaxFieldLength = 32767;

// Whether a field may hold a text of `length` characters.
constexpr bool WithinTheLongestText(std::size_t length) {
  return length <= static_cast<std::size_t>(kMaxFieldLength);
}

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

// The same for a text of `length` characters whose width `width()` gives:
// one longer than any number never fits (a field shows a few dozen
// characters at most), and is not measured, so that a keystroke in a long
// text costs no measure of it.
template <class Width>
bool TextFits(std::size_t length, int room, Width&& width) {
  return length <= kLongestWholeTextTip && FitsInField(width(), room);
}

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

// A field that gives the focus to another control of its window shows its
// text from the first character, the caret there: taking the focus by a
// key selects a field's whole text, which scrolls a long number to its end,
// and a field without the focus must never show a number whose first
// digits are scrolled away (700787401575 of 39.3700787401575). A field
// whose window is deactivated, or that opens a menu of its own, keeps its
// caret and selection for when the focus comes back.
enum class FocusLoss : std::uint8_t { ToAnotherControl, WithTheWindow, ToItsMenu };
constexpr bool ShowsFromTheBeginning(FocusLoss loss) { return loss == FocusLoss::ToAnotherControl; }

// A part of a field's text, from its start to its end (the caret, where
// they are the same).
struct Selection {
  std::size_t start, end;
  friend bool operator==(const Selection&, const Selection&) = default;
};

// What a field makes of a text typed, pasted or dropped into it, as one
// decision: the text goes in whole, in place of the selection, with the
// line breaks at its end dropped (a text copied from a line of a document
// often brings its line break along), or it does not go in at all and the
// field says why. Never another number than the one given: a line break
// before the end (two cells copied at once: "25.4", "5") cannot be dropped
// without joining two numbers into one, a tab (two cells of a row) would
// show as a space or as nothing, and a field holds no NUL.
enum class Refusal { None, TooLong, LineBreak, Nul, Tab };

// The tip that says why a text was not taken.
constexpr const char* RefusalMessage(Refusal refusal) {
  switch (refusal) {
    case Refusal::TooLong:
      return kFieldTooLongMessage;
    case Refusal::LineBreak:
      return "Not taken: a field holds one line, and this text has more.";
    case Refusal::Nul:
      return "Not taken: a field holds no NUL character.";
    case Refusal::Tab:
      return "Not taken: a field holds one number, and this text has a tab in it.";
    case Refusal::None:
      break;
  }
  return "";
}

// What a character of an inserted text is to the rule. Line breaks are
// those of Unicode: LF, VT, FF, CR, NEL and the line and paragraph
// separators (the last three only where a character holds them: a UTF-8
// byte is no character of its own).
enum class CharacterKind { Plain, LineBreak, Tab, Nul };

template <class Char>
constexpr CharacterKind KindOf(Char c) {
  const auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
  switch (code) {
    case 0:
      return CharacterKind::Nul;
    case '\t':
      return CharacterKind::Tab;
    case '\n':
    case '\v':
    case '\f':
    case '\r':
      return CharacterKind::LineBreak;
    default:
      break;
  }
  if constexpr (sizeof(Char) > 1) {
    if (code == 0x85 || code == 0x2028 || code == 0x2029) return CharacterKind::LineBreak;
  }
  return CharacterKind::Plain;
}

// Decides an insertion as its text comes, in parts, reading no further
// than the decision needs: a text too long shows it in its first character
// past the field's room that is no line break, however long the rest of it
// is.
class InsertionDecider {
 public:
  // For an insertion over `selected` of the field's `length` characters.
  constexpr InsertionDecider(std::size_t length, std::size_t selected)
      : room_(static_cast<std::size_t>(kMaxFieldLength) - (length - selected)) {}

  // Takes the next part of the text; false once the rest cannot change the decision.
  template <class Char>
  constexpr bool Feed(std::basic_string_view<Char> part) {
    for (const Char c : part) {
      switch (KindOf(c)) {
        case CharacterKind::LineBreak:
          breaks_ = true;
          continue;
        case CharacterKind::Nul:
          return Refuse(Refusal::Nul);
        case CharacterKind::Tab:
          return Refuse(Refusal::Tab);
        case CharacterKind::Plain:
          break;
      }
      if (breaks_) return Refuse(Refusal::LineBreak);
      if (kept_ >= room_) return Refuse(Refusal::TooLong);
      ++kept_;
    }
    return true;
  }

  // Once the text has been fed (or Feed said no more is needed): why it is
  // not taken, or how many of its first characters go in. Where none do
  // (an empty text, or line breaks only), the field stays as it was, its
  // selection too.
  constexpr Refusal Refused() const { return refusal_; }
  constexpr std::size_t Inserted() const { return refusal_ == Refusal::None ? kept_ : 0; }

 private:
  constexpr bool Refuse(Refusal refusal) {
    refusal_ = refusal;
    return false;
  }

  std::size_t room_;
  std::size_t kept_ = 0;  // the characters before the first line break
  bool breaks_ = false;   // whether a line break has come
  Refusal refusal_ = Refusal::None;
};

template <class Char>
struct InsertionDecision {
  Refusal refused;
  std::basic_string_view<Char> inserted;
  // Whether the field changes: a text taken that is not empty.
  constexpr bool Changes() const { return refused == Refusal::None && !inserted.empty(); }
};

// What an insertion of `text` over `selected` of the field's `length` characters does.
template <class Char>
constexpr InsertionDecision<Char> DecideInsertion(std::basic_string_view<Char> text,
                                                  std::size_t length, std::size_t selected) {
  InsertionDecider decider(length, selected);
  decider.Feed(text);
  return {decider.Refused(), text.substr(0, decider.Inserted())};
}

// The same for the text of a clipboard's buffer of `capacity` characters,
// whose format ends its text with a NUL: the NULs at the buffer's end end
// the text, and one before them is the text's own (an X clipboard's text,
// handed on whole), refused. Read no further than the decision needs.
template <class Char>
constexpr InsertionDecision<Char> DecideInsertion(const Char* text, std::size_t capacity,
                                                  std::size_t length, std::size_t selected) {
  while (capacity > 0 && text[capacity - 1] == Char(0)) --capacity;
  InsertionDecider decider(length, selected);
  decider.Feed(std::basic_string_view<Char>(text, capacity));
  return {decider.Refused(), std::basic_string_view<Char>(text, decider.Inserted())};
}

}  // namespace dunmere
