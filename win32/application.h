// The application object: the hidden owner window that carries the one
// taskbar entry with the application title and the program icon, the
// user's number format kept current, and failures shown in an error box.
#pragma once

#include <windows.h>

#include <string>

#include "handlers.h"
#include "program_hooks.h"

namespace dunmere {

class Application {
 public:
  Application(HINSTANCE instance, ProgramHooks& hooks);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Derived from the program file's name; captions the error box.
  const std::wstring& Title() const { return title_; }
  HWND hwnd() const { return window_; }
  HICON Icon() const { return icon_; }
  HICON SmallIcon() const { return smallIcon_; }

  // The main window: shown and restored with the application.
  void SetMainWindow(HWND window) { mainWindow_ = window; }

  // Shows the main window in the start-up show mode: maximised, minimised
  // to the taskbar entry without activation, or normally.
  void Run(int showMode);

  // Shrinks the whole application to its taskbar entry.
  void Minimize();

  // Runs the handler bound to `control` on `form`.
  void Click(Control control, WindowCalls& form) { hooks_.Click(control, form); }

  // Shows a failure that escaped a handler; the program goes on.
  void ShowFailure(const std::wstring& message);

  // The session ends: a box open over the window closes, then the window,
  // once this returns to the message loop that runs the box or the window.
  void EndSession();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Loads the number format settings; the next conversion uses them.
  void ReloadNumberFormat();

  ProgramHooks& hooks_;
  std::wstring title_;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HWND window_ = nullptr;
  HWND mainWindow_ = nullptr;
  FailureBoxes failureBoxes_;
};

}  // namespace dunmere
