// User bytes in a message for a terminal.
#pragma once

#include <string>
#include <string_view>

namespace dunmere::cli {

// `bytes` in double quotes, with whatever a terminal would act on written as
// an escape: control characters (\n, \e, \033 …), bytes that are no UTF-8
// and the C1 controls of UTF-8 as octal escapes, the quote and the
// backslash with a backslash. Printable text, UTF-8 included, stays as it is.
std::string Quoted(std::string_view bytes);

}  // namespace dunmere::cli
