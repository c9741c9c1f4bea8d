// What a test build of the program may change while it runs, through
// WM_COPYDATA sent to the application's window: hand over a decimal
// separator (wine keeps a running process's locale, so a changed regional
// setting does not reach it), compose an input method's text, and make the
// next click handler fail as an unforeseen failure would. The program that
// users get runs with these hooks as they stand, which change nothing; the
// test build's are tests/win32/test_program.cpp.
#pragma once

#include <windows.h>

#include <string_view>

#include "handlers.h"

namespace dunmere {

class ProgramHooks {
 public:
  virtual ~ProgramHooks() = default;
  // Takes what a test hands over; false for data of a kind it does not take.
  virtual bool Take(const COPYDATASTRUCT&) { return false; }
  // The separator that the next reload of the number format reads, or
  // empty for the user's own.
  virtual std::string_view Separator() const { return {}; }
  // Runs the handler bound to `control`, as Click does.
  virtual void Click(Control control, WindowCalls& form) { dunmere::Click(control, form); }
};

// The kinds of data a test hands over.
inline constexpr ULONG_PTR kSeparatorForTests = 0x44534550;  // "DSEP"
inline constexpr ULONG_PTR kFailureForTests = 0x4446414C;    // "DFAL"
// An input method's text (UTF-8), composed into the focused field.
inline constexpr ULONG_PTR kCompositionForTests = 0x44434F4D;  // "DCOM"

// The program: the application, its main window and their message loop,
// with `hooks`; returns the exit status.
int RunProgram(HINSTANCE instance, int showMode, ProgramHooks& hooks);

}  // namespace dunmere
