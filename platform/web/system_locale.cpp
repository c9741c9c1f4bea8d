#include <emscripten.h>

#include <string>

#include "system_locale.h"

namespace dunmere {
namespace {

// The decimal symbol of the browser's first language, as Intl writes one
// and a half; the full stop where the browser cannot tell.
EM_JS(char*, BrowserDecimalSeparator, (), {
  let separator = ".";
  try {
    const language = (typeof navigator != = "undefined" && navigator.language) || undefined;
    const part =
        new Intl.NumberFormat(language).formatToParts(1.5).find(p = > p.type == = "decimal");
    if (part) separator = part.value;
  } catch (e) {
  }
  return stringToNewUTF8(separator);
});

}  // namespace

std::string SystemDecimalSeparator() {
  char* separator = BrowserDecimalSeparator();
  std::string result(separator);
  free(separator);
  return result;
}

}  // namespace dunmere
