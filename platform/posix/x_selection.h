// Reads the text of an X selection (the clipboard, or the primary
// selection that the middle button pastes) over a connection of its own,
// in parts as they come: a text of hundreds of megabytes is read only as
// far as the reader needs, off the window's thread, in little memory.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string_view>

namespace dunmere::x_selection {

enum class Which { Clipboard, Primary };

enum class Outcome {
  Read,       // the text came, as far as `part` asked for it
  NoText,     // the selection holds no text, or has no owner
  NoDisplay,  // the X server `display` names cannot be reached
  TimedOut,   // the owner stopped answering
  Cancelled,  // `cancel` was set
};

// Reads `which` of the X server `display` names (as DISPLAY does), handing
// each part of its UTF-8 text to `part`, which answers whether it wants
// more (a text sent in increments is then read to its end all the same,
// and dropped, in memory for one part). Waits at most `patience` for each
// part, and ends soon after `cancel` is set.
Outcome Read(const char* display, Which which,
             const std::function<bool(std::string_view utf8)>& part,
             std::chrono::milliseconds patience, const std::atomic<bool>& cancel);

}  // namespace dunmere::x_selection
