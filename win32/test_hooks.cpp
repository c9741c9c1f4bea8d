// The test build's hooks (test_hooks.h); linked into dunmere_test_hooks only.
#include "test_hooks.h"

#include <stdexcept>
#include <utility>

namespace dunmere {
namespace {

// A window whose calls fail, but for the error box, which shows the failure.
class Failing : public Form1Calls {
 public:
  explicit Failing(Form1Calls& form) : form_(form) {}
  std::string Text(EditField) const override { Fail(); }
  void SetText(EditField, std::string_view) override { Fail(); }
  void ShowAboutBox() override { Fail(); }
  void CloseWindow() override { Fail(); }
  void ShowFailure(std::string_view message) override { form_.ShowFailure(message); }

 private:
  [[noreturn]] static void Fail() { throw std::runtime_error("A failure made by a test"); }

  Form1Calls& form_;
};

class Hooks : public TestHooks {
 public:
  bool Take(const COPYDATASTRUCT& data) override {
    if (data.dwData == kFailureForTests) {
      failNext_ = true;
      return true;
    }
    if (data.dwData != kSeparatorForTests) return false;
    separator_.assign(static_cast<const char*>(data.lpData), data.cbData);
    return true;
  }

  const std::string& Separator() const override { return separator_; }

  void Click(Control control, Form1Calls& form) override {
    if (!std::exchange(failNext_, false)) {
      dunmere::Click(control, form);
      return;
    }
    // The handler meets a failure at its first call.
    Failing failing(form);
    dunmere::Click(control, failing);
  }

 private:
  std::string separator_;
  bool failNext_ = false;
};

Hooks hooks;
const bool installed = (testHooks = &hooks, true);

}  // namespace
}  // namespace dunmere
