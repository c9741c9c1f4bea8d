/*
 * Cuts a path to its last component's text before the first full stop, as a view into the caller's
 * characters.
 */
#include "application_title.h"

namespace dunmere {

std::u16string_view ProgramFileStem(std::u16string_view programFilePath,
                                    std::u16string_view separators) {
  const std::size_t slash = programFilePath.find_last_of(separators);
  std::u16string_view name =
      slash == std::u16string_view::npos ? programFilePath : programFilePath.substr(slash + 1);
  // Without a full stop, find gives npos and the whole name stays.
  return name.substr(0, name.find(u'.'));
}

}  // namespace dunmere
