#include <windows.h>

#include <string>

#include "system_locale.h"

namespace dunmere {

std::string SystemDecimalSeparator() {
  // The user's regional setting, as UTF-8.
  wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
  const int length =
      GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, wide, LOCALE_NAME_MAX_LENGTH);
  if (length <= 1) return ".";
  char utf8[4 * LOCALE_NAME_MAX_LENGTH] = {};
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide, length - 1, utf8, sizeof utf8, nullptr, nullptr);
  return std::string(utf8, bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
}

}  // namespace dunmere
