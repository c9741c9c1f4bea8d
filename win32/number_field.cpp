#include "number_field.h"

#include <commctrl.h>

#include "field_rules.h"

namespace dunmere {
namespace {

// Pastes the clipboard's text into `edit` by the paste rule. The
// clipboard's memory is read in place; only a text that is taken is copied.
void Paste(HWND edit, NumberFieldEvents& events) {
  if (!OpenClipboard(edit)) return;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
      const std::wstring_view text(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
      DWORD start = 0, end = 0;
      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      const auto decision =
          DecidePaste(text, static_cast<std::size_t>(GetWindowTextLengthW(edit)), end - start);
      if (decision.taken) {
        const std::wstring pasted(decision.inserted);
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
      } else {
        events.PasteRefused(edit);
      }
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
}

LRESULT CALLBACK FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR events) {
  switch (message) {
    case WM_MOUSEMOVE:
      reinterpret_cast<NumberFieldEvents*>(events)->PointerMoved(edit, wParam, lParam);
      break;
    case WM_PASTE:
      Paste(edit, *reinterpret_cast<NumberFieldEvents*>(events));
      return 0;
    case WM_LBUTTONDBLCLK: {
      const Selection whole =
          DoubleClickSelection(static_cast<std::size_t>(GetWindowTextLengthW(edit)));
      SendMessageW(edit, EM_SETSEL, whole.start, static_cast<LPARAM>(whole.end));
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // A field of one line has nothing to scroll: the wheel scrolls the
      // window (wine's edit control would keep it).
      return SendMessageW(GetParent(edit), message, wParam, lParam);
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, FieldProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void MakeNumberField(HWND edit, NumberFieldEvents* events) {
  SendMessageW(edit, EM_SETLIMITTEXT, kMaxFieldLength, 0);
  SetWindowSubclass(edit, FieldProc, 0, reinterpret_cast<DWORD_PTR>(events));
}

std::wstring WindowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace dunmere
