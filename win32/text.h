// UTF-8, which the engine speaks, to and from UTF-16, which Windows speaks.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace dunmere {

inline std::wstring Widen(std::string_view text) {
  // The conversion fails for a length of zero, so empty text returns here.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call only measures. With an explicit size no terminator is counted, and embedded
  // nulls are converted like other characters.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

inline std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Counted in bytes, which can exceed the UTF-16 units: one "é" takes two.
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// A window's text, whole.
inline std::wstring WindowText(HWND window) {
  // GetWindowTextW also writes a terminator, hence the extra unit; resizing to the count it copied
  // drops that again.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace dunmere
