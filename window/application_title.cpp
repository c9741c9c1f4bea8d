#include "application_title.h"

namespace dunmere {

std::u16string_view ProgramFileStem(std::u16string_view programFilePath) {
#ifdef _WIN32
  constexpr std::u16string_view kSeparators = u"\\/";
#else
  constexpr std::u16string_view kSeparators = u"/";
#endif
  const std::size_t slash = programFilePath.find_last_of(kSeparators);
  std::u16string_view name =
      slash == std::u16string_view::npos ? programFilePath : programFilePath.substr(slash + 1);
  return name.substr(0, name.find(u'.'));
}

}  // namespace dunmere
