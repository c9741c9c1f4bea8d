// The clipboard's text read on a thread of its own: wine fetches a text
// from X when it is asked for it, which for hundreds of megabytes takes
// seconds, while the window goes on answering.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>

namespace dunmere {

// What a read hands back to the window that asked for it.
struct ClipboardRead {
  virtual ~ClipboardRead() = default;
};

// Reads the clipboard's text off the calling thread: `take` runs on the
// reading thread with the text's buffer and its capacity in characters
// (the clipboard's format ends the text with a NUL; nullptr and 0 where it
// holds no text), and what it makes is posted to `window` as `message`,
// the lParam a ClipboardRead* that the window then owns. False where no
// thread could be started.
bool ReadClipboardTextApart(
    HWND window, UINT message,
    std::function<std::unique_ptr<ClipboardRead>(const wchar_t* text, std::size_t capacity)> take);

}  // namespace dunmere
