// UTF-8, which the engine and the command line speak, to and from UTF-16,
// which Windows speaks.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace dunmere {

inline std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

inline std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// The arguments that wmain takes, in UTF-16 as the command line holds them,
// as UTF-8 in the form that main takes: through the ANSI code page, whose
// best-fit mapping makes 8 of ∞ and drops what it cannot hold, a text or a
// path would not arrive whole.
class Utf8Arguments {
 public:
  Utf8Arguments(int count, wchar_t** wide) {
    for (int i = 0; i < count; ++i) texts_.push_back(Narrow(wide[i]));
    for (std::string& text : texts_) values_.push_back(text.data());
    values_.push_back(nullptr);
  }
  int Count() const { return static_cast<int>(texts_.size()); }
  char** Values() { return values_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> values_;
};

}  // namespace dunmere
