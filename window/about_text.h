// The about box's fixed text: the tool, its author and its version.
#pragma once

namespace dunmere {

inline constexpr const char* kAboutText = "Small tool for PCB calculation by Holbrath, v 0.1.";
inline constexpr const char* kAboutCaption = "Information";

}  // namespace dunmere
