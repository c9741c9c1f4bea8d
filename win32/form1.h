// The main window on Windows's own controls: two converters side by side,
// "about" and "ciao", built from the shared window definition.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "commands.h"

namespace dunmere {

class TForm1 : public EditFields {
 public:
  // Creates the window and its controls, scaled to the screen, not yet
  // shown; `owner` is the application's window, which carries the taskbar
  // entry. `hwnd()` is null when the window could not be created.
  TForm1(HINSTANCE instance, HWND owner);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND hwnd() const { return window_; }

  // The controls of the window definition, owned by the window.
  HWND Edit1 = nullptr;
  HWND Edit2 = nullptr;
  HWND Button1 = nullptr;
  HWND GroupBox1 = nullptr;
  HWND Button2 = nullptr;
  HWND Edit3 = nullptr;
  HWND Edit4 = nullptr;
  HWND Button3 = nullptr;
  HWND GroupBox2 = nullptr;
  HWND Label1 = nullptr;
  HWND Label2 = nullptr;
  HWND Label3 = nullptr;
  HWND Label4 = nullptr;
  HWND Button4 = nullptr;

  // The click handlers, bound to the buttons by the definition.
  void Button3Click();  // mil => mm
  void Button2Click();  // about
  void Button1Click();  // mm => mil
  void Button4Click();  // ciao

  // The four edit fields, as the conversion commands see them (UTF-8).
  std::string Text(Field field) const override;
  void SetText(Field field, std::string_view text) override;

  // Handles the keys that the window's own rules give a meaning beyond the
  // dialog manager's: the arrow keys on a button or a group box.
  bool PreTranslate(const MSG& message);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void UpdateScrollBars();
  void Scroll(int bar, int request);
  void OnCommand(int id, int code);
  // A field's own rules on top of the edit control's: pastes, the
  // double-click, the pointer's tip.
  static LRESULT CALLBACK FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR form);
  // The whole text of a field too narrow for it: for the pointer on the
  // field, and below the field while it has the focus.
  HWND MakeTooltip() const;
  void PointerOnField(HWND edit, WPARAM wParam, LPARAM lParam);
  void ShowFocusTip(HWND edit);
  void HideFocusTip();

  static constexpr UINT_PTR kFocusTipTool = 1;   // the focus tip's one tool
  static constexpr UINT_PTR kFocusTipTimer = 1;  // the window's timer that hides it

  HINSTANCE instance_;
  HWND window_ = nullptr;
  HWND lastFocus_ = nullptr;
  std::vector<HWND> arrowPath_;   // the window's own controls in tab order, group boxes included
  std::array<HFONT, 3> fonts_{};  // window, field and button font
  HBRUSH skyBlueBrush_ = nullptr;
  HWND pointerTip_ = nullptr;    // a field's whole text, for the pointer on it; made when needed
  HWND focusTip_ = nullptr;      // a field's whole text, below it on focus; made when needed
  std::wstring pointerTipText_;  // what the pointer's tip shows, kept while it shows
  int extentRight_ = 0, extentBottom_ = 0;  // the scroll range
  int scrollX_ = 0, scrollY_ = 0;
};

}  // namespace dunmere
