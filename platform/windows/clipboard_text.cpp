/*
 * Reads the clipboard on a short-lived thread and posts the result to a window. The request passes
 * from caller to thread and the result from thread to window, each with one owner at a time.
 */
#include "windows/clipboard_text.h"

#include <utility>

namespace dunmere {
namespace {

struct Request {
  HWND window;
  UINT message;
  std::function<std::unique_ptr<ClipboardRead>(const wchar_t*, std::size_t)> take;
};

DWORD WINAPI Read(LPVOID parameter) {
  std::unique_ptr<Request> request(static_cast<Request*>(parameter));
  std::unique_ptr<ClipboardRead> read;
  if (OpenClipboard(nullptr)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
      if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
        // GlobalSize gives the block's bytes, so the capacity may exceed the text; `take` must
        // finish with `chars` before the unlock.
        read = request->take(chars, GlobalSize(data) / sizeof(wchar_t));
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  // Also reached when `take` returned null for a real text, so it may run twice.
  if (!read) read = request->take(nullptr, 0);
  if (PostMessageW(request->window, request->message, 0, reinterpret_cast<LPARAM>(read.get()))) {
    read.release();  // the window takes it
  }
  return 0;
}

}  // namespace

bool ReadClipboardTextApart(
    HWND window, UINT message,
    std::function<std::unique_ptr<ClipboardRead>(const wchar_t* text, std::size_t capacity)> take) {
  auto request = std::make_unique<Request>(Request{window, message, std::move(take)});
  HANDLE thread = CreateThread(nullptr, 0, Read, request.get(), 0, nullptr);
  if (thread == nullptr) return false;
  // The thread may already have deleted the request; release() only forgets the pointer.
  request.release();
  CloseHandle(thread);
  return true;
}

}  // namespace dunmere
