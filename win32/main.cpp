// Dunmere for Windows: the main window on Windows's own controls.
#include <windows.h>

#include <commctrl.h>

#include "application.h"
#include "exit_status.h"
#include "form1.h"
#include "windows/diagnostics.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showMode) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  dunmere::TApplication application(instance);
  dunmere::TForm1 form(instance, application.hwnd());
  if (application.hwnd() == nullptr || form.hwnd() == nullptr) {
    // No window: say so where a console or a debugger listens, and end.
    dunmere::SayOnStandardErrorAndDebugger("dunmere: the window cannot be created\n");
    return dunmere::kExitNoWindow;
  }
  application.SetMainWindow(form.hwnd());
  application.Run(showMode);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The keyboard rules of the main window: arrow keys along its controls,
    // then the dialog manager's Tab, Enter, Space and Escape.
    if (form.hwnd() != nullptr && IsChild(form.hwnd(), message.hwnd) &&
        (form.PreTranslate(message) || IsDialogMessageW(form.hwnd(), &message))) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Every way of closing ends here, with 0.
  return dunmere::kExitSuccess;
}
