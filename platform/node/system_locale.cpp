#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "system_locale.h"

namespace dunmere {
namespace {

// The decimal symbol of node's own locale (from LC_ALL, LC_NUMERIC or LANG,
// as ICU reads them), as Intl writes one and a half; the full stop where it
// cannot tell. (The code goes through the C preprocessor: no ===, !== or =>
// in it.)
EM_JS(char*, NodeDecimalSeparator, (), {
  var separator = ".";
  try {
    var parts = new Intl.NumberFormat().formatToParts(1.5);
    for (var i = 0; i < parts.length; i++) {
      if (parts[i].type == "decimal") separator = parts[i].value;
    }
  } catch (e) {
  }
  var size = lengthBytesUTF8(separator) + 1;
  var text = _malloc(size);
  stringToUTF8(separator, text, size);
  return text;
});

}  // namespace

std::string SystemDecimalSeparator() {
  char* separator = NodeDecimalSeparator();
  std::string result(separator);
  std::free(separator);
  return result;
}

}  // namespace dunmere
