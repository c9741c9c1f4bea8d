#include "message_box.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "layout.h"

namespace dunmere {
namespace {

HHOOK hook = nullptr;
HWND centreOn = nullptr;

// A child window's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Lays the box out by the window's rule for message boxes: its text on one
// line unless that is wider than LongestMessageLine of the monitor's width,
// wrapped at that width then, and its button at least kMessageBoxButton
// (at the screen's resolution), centred below the text as before.
void LayOut(HWND box, int screenWidth) {
  HWND text = nullptr, button = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // (A box may hold the buttons it does not show, hidden; the box itself
    // shows only after this.)
    if ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) == 0) continue;
    wchar_t kind[16] = {};
    GetClassNameW(child, kind, 16);
    if (lstrcmpiW(kind, L"Button") == 0) button = child;
    if (lstrcmpiW(kind, L"Static") == 0 &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
      text = child;
  }
  if (text == nullptr || button == nullptr) return;
  // The text's extent at the longest line, in its own font.
  std::wstring words(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
  words.resize(static_cast<std::size_t>(
      GetWindowTextW(text, words.data(), static_cast<int>(words.size()))));
  HDC dc = GetDC(text);
  const auto old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
  RECT wanted{0, 0, LongestMessageLine(screenWidth), 0};
  DrawTextW(dc, words.c_str(), -1, &wanted,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  SelectObject(dc, old);
  ReleaseDC(text, dc);

  const RECT textPlace = PlaceOf(text), buttonPlace = PlaceOf(button);
  RECT client{};
  GetClientRect(box, &client);
  const int grownAcross = wanted.right - (textPlace.right - textPlace.left);
  const int grownDown = wanted.bottom - (textPlace.bottom - textPlace.top);
  const int buttonWidth = std::max<int>(buttonPlace.right - buttonPlace.left,
                                        MulDiv(kMessageBoxButton.width, dpi, 96));
  const int buttonHeight = std::max<int>(buttonPlace.bottom - buttonPlace.top,
                                         MulDiv(kMessageBoxButton.height, dpi, 96));
  const int margin = textPlace.left;
  const int width = std::max<int>(client.right + grownAcross, buttonWidth + 2 * margin);
  const int height = client.bottom + grownDown + (buttonHeight - (buttonPlace.bottom - buttonPlace.top));
  SetWindowPos(text, nullptr, 0, 0, wanted.right, wanted.bottom, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(button, nullptr, (width - buttonWidth) / 2, buttonPlace.top + grownDown, buttonWidth,
               buttonHeight, SWP_NOZORDER);
  RECT outer{0, 0, width, height};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
  SetWindowPos(box, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lays the box out, and centres it on the work area of its owner's monitor.
void LayOutAndCentre(HWND box) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(centreOn, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  LayOut(box, monitor.rcMonitor.right - monitor.rcMonitor.left);
  RECT rect{};
  if (!GetWindowRect(box, &rect)) return;
  const RECT& work = monitor.rcWork;
  const Point corner = CentredIn({work.left, work.top, work.right - work.left, work.bottom - work.top},
                                 {rect.right - rect.left, rect.bottom - rect.top});
  SetWindowPos(box, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where the box lays itself out again after it is activated (wine's does,
// as it shows), it is laid out once more then; the layout is the same
// however often it is made.
LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                         DWORD_PTR) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(box, BoxProc, 0);
  const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
  if (message == WM_INITDIALOG || (message == WM_SHOWWINDOW && wParam)) LayOutAndCentre(box);
  return result;
}

LRESULT CALLBACK OnActivate(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto box = reinterpret_cast<HWND>(wParam);
    SetWindowSubclass(box, BoxProc, 0, 0);
    LayOutAndCentre(box);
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
