// The true peer of dunmere.exe's start-up and of its memory under clicks
// (win32_dialog_window.rc.in): its controls from a dialog template, with the
// fonts of dunmere.exe's fields and conversion buttons set as it sets them,
// at its place and size. Built as dunmere.exe is (static, Unicode, GUI
// subsystem).
#include <windows.h>

#include <initializer_list>

namespace {

HFONT Font(int height, bool bold) {
  return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static HFONT fields = nullptr, buttons = nullptr;
  switch (message) {
    case WM_INITDIALOG:
      fields = Font(-16, true);
      buttons = Font(-13, false);
      for (int id : {201, 202, 205, 206}) {
        SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(fields), FALSE);
      }
      for (int id : {203, 207}) {
        SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(buttons), FALSE);
      }
      SetWindowPos(dialog, nullptr, 490, 332, 425, 268, SWP_NOZORDER);
      // "mm => mil" where dunmere.exe has it at 96 dpi, so that the click
      // benchmark clicks both windows at one point of the screen.
      SetWindowPos(GetDlgItem(dialog, 203), nullptr, 56, 136, 75, 25, SWP_NOZORDER);
      return TRUE;
    case WM_COMMAND:
      // A click on "mm => mil" writes the result, as dunmere.exe's does.
      if (LOWORD(wParam) == 203 && HIWORD(wParam) == BN_CLICKED) {
        SetDlgItemTextW(dialog, 202, L"39.3700787401575");
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      DeleteObject(fields);
      DeleteObject(buttons);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return static_cast<int>(DialogBoxParamW(instance, MAKEINTRESOURCEW(100), nullptr, DialogProc, 0));
}
