// Writing Doubles as number texts: at most 15 significant digits, positional
// from 0.0001 up to below 10^15, otherwise scientific with a capital E.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "check.h"

namespace dunmere {

// A number text in fixed storage: the longest, such as
// -4.94065645841247E-324, has 22 characters. A writer stores whole words, so
// it may store beyond the end of the text it writes; the formatting stores
// at most 22 characters, and the storage rounds that up to whole words.
class NumberText {
 public:
  static constexpr std::size_t kCapacity = 22;
  static constexpr std::size_t kStorage = 24;

  std::string_view View() const { return {chars_.data(), size_}; }
  void Clear() { size_ = 0; }
  // Where the next character goes: the caller may store up to Room()
  // characters from there, then counts those that belong to the text with
  // Extend.
  char* End() { return chars_.data() + size_; }
  std::size_t Room() const { return kStorage - size_; }
  void Extend(std::size_t count) {
    DUNMERE_ASSERT(count <= kCapacity - size_);
    size_ += count;
  }

 private:
  std::array<char, kStorage> chars_{};
  std::size_t size_ = 0;
};

// The core, with the separator given; it cannot fail for a finite Double.
// Writes into `text`, which it clears first: the caller's storage, so that
// no text just written byte by byte is copied again (a copy that reads it
// back at once stalls the processor's store forwarding).
void FormatNumberText(double value, char decimalChar, NumberText& text);
NumberText FormatNumberText(double value, char decimalChar);
// The same with the separator of NumberFormatSettings.
std::string FormatNumberText(double value);

}  // namespace dunmere
