#include <clocale>
#include <cstdlib>
#include <string>

#include "numeric_locale.h"
#include "system_locale.h"

namespace dunmere {

std::string NumericLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name != nullptr && *name != '\0') return name;
  }
  return {};
}

std::string SystemDecimalSeparator() {
  // The user's numeric locale (LC_ALL, else LC_NUMERIC, else LANG) as the C
  // library has it; the process's own setting is put back afterwards, so
  // that nothing else in the process reads numbers differently.
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_NUMERIC, "") == nullptr) return ".";  // not installed: the C locale's
  const std::string separator = std::localeconv()->decimal_point;
  std::setlocale(LC_NUMERIC, previous.c_str());
  return separator;
}

}  // namespace dunmere
