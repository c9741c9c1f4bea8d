// The application title, derived from the program file's name.
#pragma once

#include <string>
#include <string_view>

namespace dunmere {

// The program file's name without its directory, cut at its first full
// stop, in UTF-16; the system's paths separate directories by any of
// `separators`.
std::u16string_view ProgramFileStem(std::u16string_view programFilePath,
                                    std::u16string_view separators);

// The title from the program file's name: its stem with every character
// after the first in lower case, by `lower`, the user's locale's rule:
// LENGTHS.EXE gives Lengths, Mm2Mil.Tool.exe gives Mm2mil.
template <class Lower>
std::u16string ApplicationTitle(std::u16string_view programFilePath,
                                std::u16string_view separators, Lower&& lower) {
  const std::u16string_view stem = ProgramFileStem(programFilePath, separators);
  if (stem.empty()) return {};
  // The first character keeps its case, a surrogate pair included.
  const bool pair = stem.size() > 1 && stem[0] >= 0xD800 && stem[0] < 0xDC00;
  const std::size_t first = pair ? 2 : 1;
  return std::u16string(stem.substr(0, first)) + std::u16string(lower(stem.substr(first)));
}

}  // namespace dunmere
