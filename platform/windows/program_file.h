// What Windows tells a program of itself and of its user: the path of its
// program file, and the user's locale's rule for lower case.
#pragma once

#include <string>
#include <string_view>

namespace dunmere {

// What separates the directories of a path: '\', and '/' too.
inline constexpr std::u16string_view kPathSeparators = u"\\/";

// The full path of the running program's file, however long.
std::wstring ProgramFilePath();

// `text` in lower case by the rule of the user's locale (a Turkish user's
// I is ı), or by the system's where that cannot be had.
std::u16string ToLowerByUserLocale(std::u16string_view text);

}  // namespace dunmere
