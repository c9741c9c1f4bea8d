#include <windows.h>

#include <commctrl.h>

#include "application.h"
#include "exit_status.h"
#include "main_window.h"
#include "program_hooks.h"
#include "windows/diagnostics.h"

namespace dunmere {

int RunProgram(HINSTANCE instance, int showMode, ProgramHooks& hooks) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  Application application(instance, hooks);
  MainWindow form(instance, application);
  if (application.hwnd() == nullptr || form.hwnd() == nullptr) {
    // No window: say so where a console or a debugger listens, and end.
    SayOnStandardErrorAndDebugger("dunmere: the window cannot be created\n");
    return kExitNoWindow;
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
  return kExitSuccess;
}

}  // namespace dunmere
