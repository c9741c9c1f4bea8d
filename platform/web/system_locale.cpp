#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "system_locale.h"

namespace dunmere {
namespace {

// The decimal symbol of the browser's first language, as Intl writes one
// and a half; the full stop where the browser cannot tell. Intl loads its
// number formats on first use, which takes tens of milliseconds in a new
// page: what it answered is kept in the site's storage for the language and
// the browser (its user agent string) it was asked for, which alone decide
// it, and read from there on the next load. (The code goes through the C
// preprocessor: no ===, !== or => in it.)
EM_JS(char*, BrowserDecimalSeparator, (), {
  var key = "dunmere-decimal-separator";
  var separator;
  var asked;
  try {
    asked = navigator.language + "|" + navigator.userAgent + "|";
    var kept = localStorage.getItem(key);
    if (kept != null && kept.slice(0, asked.length) == asked) separator = kept.slice(asked.length);
  } catch (e) {
  }
  if (!separator) {
    separator = ".";
    try {
      var language = typeof navigator == "object" ? navigator.language : undefined;
      var parts = new Intl.NumberFormat(language).formatToParts(1.5);
      for (var i = 0; i < parts.length; i++) {
        if (parts[i].type == "decimal") separator = parts[i].value;
      }
      if (asked) localStorage.setItem(key, asked + separator);
    } catch (e) {
    }
  }
  var size = lengthBytesUTF8(separator) + 1;
  var text = _malloc(size);
  stringToUTF8(separator, text, size);
  return text;
});

}  // namespace

std::string SystemDecimalSeparator() {
  char* separator = BrowserDecimalSeparator();
  std::string result(separator);
  std::free(separator);
  return result;
}

}  // namespace dunmere
