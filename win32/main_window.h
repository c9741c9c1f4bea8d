// The main window on Windows's own controls: draws the window description
// and hands its events to the description's rules and handlers.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "handlers.h"
#include "number_field.h"
#include "window_controls.h"

namespace dunmere {

class Application;
class Scrolling;
class FieldTip;

class MainWindow : public WindowCalls, public WindowControls<HWND, HWND, HWND, HWND> {
 public:
  // Creates the window and its controls, scaled to the screen, not yet
  // shown, owned by the application's window, which carries the taskbar
  // entry. `hwnd()` is null when the window could not be created.
  MainWindow(HINSTANCE instance, Application& application);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND hwnd() const { return window_; }

  // The calls that the handlers make; texts are UTF-8.
  std::string Text(EditField field) const override;
  void SetText(EditField field, std::string_view text) override;
  void ShowAboutBox() override;
  void CloseWindow() override;
  void ShowFailure(std::string_view message) override;

  // Handles the keys that the window's rules give a meaning of their own,
  // before the dialog manager sees them.
  bool PreTranslate(const MSG& message);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void OnCommand(int id, int code);
  // The window activated (or left): the focus back where it was.
  void OnActivate(bool active);
  // The wheel, or the tilt wheel, over the window or any of its controls.
  void OnWheel(bool tilted, WPARAM wParam);
  // The window's last message: its fonts and brushes go.
  void OnNcDestroy();
  LRESULT OnColour(HWND control, HDC dc);
  // Makes the roles' brushes from the desktop's colours now.
  void MakeRoleBrushes();

  HINSTANCE instance_;
  Application& application_;
  HWND window_ = nullptr;
  HWND lastFocus_ = nullptr;
  std::array<HFONT, 3> fonts_{};  // by FontRole
  // The brushes of the colour roles that have colours of their own, by role.
  std::array<HBRUSH, 4> roleBrushes_{};
  std::unique_ptr<Scrolling> scrolling_;
  // The fields' behaviour, with the edit control's undo of one step, and
  // the window's one tip below a field.
  FieldBehaviour fieldBehaviour_{UndoHistory::ToolkitBound};
  std::unique_ptr<FieldTip> tip_;
};

}  // namespace dunmere
