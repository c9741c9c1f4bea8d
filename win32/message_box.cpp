#include "message_box.h"

#include "layout.h"

namespace dunmere {
namespace {

HHOOK hook = nullptr;
HWND centreOn = nullptr;

LRESULT CALLBACK OnActivate(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto box = reinterpret_cast<HWND>(wParam);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT rect{};
    if (GetMonitorInfoW(MonitorFromWindow(centreOn, MONITOR_DEFAULTTONEAREST), &monitor) &&
        GetWindowRect(box, &rect)) {
      const RECT& work = monitor.rcWork;
      const Point corner =
          CentredIn({work.left, work.top, work.right - work.left, work.bottom - work.top},
                    {rect.right - rect.left, rect.bottom - rect.top});
      SetWindowPos(box, nullptr, corner.x, corner.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Once is enough: the box's own windows come later.
    UnhookWindowsHookEx(hook);
    hook = nullptr;
    return 0;
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void CentredMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, BoxKind kind) {
  MSGBOXPARAMSW box{};
  box.cbSize = sizeof box;
  box.hwndOwner = owner;
  box.lpszText = text;
  box.lpszCaption = caption;
  if (kind == BoxKind::Information) {
    // The system's information icon, as a box's own icon: a box of the
    // information kind would play the desktop's sound for it.
    box.dwStyle = MB_OK | MB_USERICON;
    box.lpszIcon = IDI_INFORMATION;
  } else {
    box.dwStyle = MB_OK | MB_ICONERROR;
  }
  centreOn = owner;
  hook = SetWindowsHookExW(WH_CBT, OnActivate, nullptr, GetCurrentThreadId());
  MessageBoxIndirectW(&box);
  if (hook != nullptr) {
    UnhookWindowsHookEx(hook);
    hook = nullptr;
  }
}

}  // namespace dunmere
