// The program as the Windows tests run it: with hooks that take a decimal
// separator, an input method's text and a failure for the next click from
// a test (program_hooks.h).
#include "program_hooks.h"

#include <imm.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "windows/utf16.h"

namespace dunmere {
namespace {

// A window whose calls fail, but for the error box, which shows the failure.
class Failing : public WindowCalls {
 public:
  Failing(WindowCalls& form, std::string message) : form_(form), message_(std::move(message)) {}
  std::string Text(EditField) const override { Fail(); }
  void SetText(EditField, std::string_view) override { Fail(); }
  void ShowAboutBox() override { Fail(); }
  void CloseWindow() override { Fail(); }
  void ShowFailure(std::string_view message) override { form_.ShowFailure(message); }

 private:
  [[noreturn]] void Fail() const { throw std::runtime_error(message_); }

  WindowCalls& form_;
  std::string message_;
};

class TestHooks : public ProgramHooks {
 public:
  bool Take(const COPYDATASTRUCT& data) override {
    if (data.dwData == kFailureForTests) {
      // The failure's message, where the test gives one.
      failure_ = data.cbData > 0 ? std::string(static_cast<const char*>(data.lpData), data.cbData)
                                 : "A failure made by a test";
      failNext_ = true;
      return true;
    }
    if (data.dwData == kCompositionForTests) {
      // As an input method ends a composition: its text, then done.
      HWND field = GetFocus();
      std::wstring text =
          Widen(std::string_view(static_cast<const char*>(data.lpData), data.cbData));
      HIMC context = ImmGetContext(field);
      if (context == nullptr) return false;
      const bool composed =
          ImmSetCompositionStringW(context, SCS_SETSTR, text.data(),
                                   static_cast<DWORD>(text.size() * sizeof(wchar_t)), nullptr, 0) &&
          ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
      ImmReleaseContext(field, context);
      return composed;
    }
    if (data.dwData != kSeparatorForTests) return false;
    separator_.assign(static_cast<const char*>(data.lpData), data.cbData);
    return true;
  }

  std::string_view Separator() const override { return separator_; }

  void Click(Control control, WindowCalls& form) override {
    if (!std::exchange(failNext_, false)) {
      dunmere::Click(control, form);
      return;
    }
    // The handler meets a failure at its first call.
    Failing failing(form, failure_);
    dunmere::Click(control, failing);
  }

 private:
  std::string separator_;
  std::string failure_;
  bool failNext_ = false;
};

}  // namespace
}  // namespace dunmere

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showMode) {
  dunmere::TestHooks hooks;
  return dunmere::RunProgram(instance, showMode, hooks);
}
