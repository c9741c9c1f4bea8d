/*
 * Wraps Win32 calls that fill a caller's buffer: the path's buffer grows until the path fits, and
 * the lower-casing has a second call to fall back on.
 */
#include "windows/program_file.h"

#include <windows.h>

namespace dunmere {

std::u16string ToLowerByUserLocale(std::u16string_view text) {
  const std::wstring source(text.begin(), text.end());
  std::wstring lower(source.size(), L'\0');
  const int size = static_cast<int>(source.size());
  if (size > 0 && LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_LOWERCASE, source.data(), size,
                                lower.data(), size, nullptr, nullptr, 0) != size) {
    lower = source;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(size));
  }
  return std::u16string(lower.begin(), lower.end());
}

std::wstring ProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path cut short returns the full buffer size, so 260 characters become 520 and the call
    // repeats; on failure the length is 0 and the path empty.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace dunmere
