// Writing Doubles as number texts: at most 15 significant digits, positional
// from 0.0001 up to below 10^15, otherwise scientific with a capital E.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace dunmere {

// A number text in fixed storage: the longest, such as
// -4.94065645841247E-324, has 22 characters.
class NumberText {
 public:
  static constexpr std::size_t kCapacity = 22;
  static constexpr std::size_t kBlock = 16;

  std::string_view View() const { return {chars_.data(), size_}; }
  // Empty again; the storage keeps its bytes, so block copies still read
  // only bytes that have a value.
  void Clear() { size_ = 0; }
  void Append(char c) { chars_[size_++] = c; }
  // Appends count ≤ 16 characters in one fixed-size copy: the source must
  // have 16 readable bytes, and the storage has room for the overshoot.
  void AppendFromBlock(const char* block, std::size_t count) {
    std::memcpy(chars_.data() + size_, block, kBlock);
    size_ += count;
  }
  // Where the next character goes: the caller may write up to 16 characters
  // from there, then counts those that belong to the text with Extend.
  char* End() { return chars_.data() + size_; }
  void Extend(std::size_t count) { size_ += count; }

 private:
  std::array<char, kCapacity + kBlock> chars_{};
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
