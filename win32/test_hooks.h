// What the test build of the program lets a test do to it while it runs,
// through WM_COPYDATA sent to the application's window: hand over a decimal
// separator (wine keeps a running process's locale, so a changed regional
// setting does not reach it), and make the next click handler fail as an
// unforeseen failure would. The program that users get has none of it:
// test_hooks.cpp, which sets `testHooks`, is built into the test build only.
#pragma once

#include <windows.h>

#include <string>

#include "handlers.h"

namespace dunmere {

class TestHooks {
 public:
  virtual ~TestHooks() = default;
  // Takes what a test hands over; false for data of any other kind.
  virtual bool Take(const COPYDATASTRUCT& data) = 0;
  // The separator that the next reload of the number format reads, or
  // empty while no test has handed one over.
  virtual const std::string& Separator() const = 0;
  // Runs a click: as Click does, but failing when a test asked for it.
  virtual void Click(Control control, Form1Calls& form) = 0;
};

inline TestHooks* testHooks = nullptr;

// The kinds of data a test hands over.
inline constexpr ULONG_PTR kSeparatorForTests = 0x44534550;  // "DSEP"
inline constexpr ULONG_PTR kFailureForTests = 0x4446414C;    // "DFAL"
// An input method's text (UTF-8), composed into the focused field.
inline constexpr ULONG_PTR kCompositionForTests = 0x44434F4D;  // "DCOM"

}  // namespace dunmere
