/*
 * Asks Windows for the user's decimal separator and converts it to UTF-8.
 */
#include <windows.h>

#include <string>

#include "system_locale.h"
#include "windows/utf16.h"

namespace dunmere {

std::string SystemDecimalSeparator() {
  // The user's regional setting, as UTF-8.
  wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
  const int length =
      GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, wide, LOCALE_NAME_MAX_LENGTH);
  // The length counts the NUL: 0 is a failure, 1 an empty separator, 2 a single character.
  if (length <= 1) return ".";
  return Narrow(std::wstring_view(wide, static_cast<std::size_t>(length - 1)));
}

}  // namespace dunmere
