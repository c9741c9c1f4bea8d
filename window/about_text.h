// The about box's fixed text: the tool, its author and its version.
#pragma once

#include <string_view>

namespace dunmere {

inline constexpr const char* kAboutText = "Small tool for PCB calculation by Holbrath, v 0.1.";
inline constexpr const char* kAboutCaption = "Information";

// The end of the text that a box wrapping it keeps on one line: the version
// with its "v".
inline constexpr std::string_view kAboutVersion = "v 0.1.";
static_assert(std::string_view(kAboutText).ends_with(kAboutVersion));

}  // namespace dunmere
