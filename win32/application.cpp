#include "application.h"

#include <string_view>

#include "application_title.h"
#include "handlers.h"
#include "message_box.h"
#include "number_format.h"
#include "system_locale.h"
#include "windows/diagnostics.h"
#include "windows/program_file.h"
#include "windows/utf16.h"

namespace dunmere {
namespace {

constexpr wchar_t kClassName[] = L"TApplication";
// Posted to the application's window to hand the activation on, once the
// activation that brought it has been handled.
constexpr UINT kHandOnActivation = WM_APP + 1;

// The registered message that the shell broadcasts when the taskbar is
// created anew.
UINT TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

}  // namespace

void Application::ReloadNumberFormat() {
  if (const std::string_view separator = hooks_.Separator(); !separator.empty()) {
    LoadNumberFormatSettings(separator);
    return;
  }
  LoadSystemNumberFormatSettings();
}

Application::Application(HINSTANCE instance, ProgramHooks& hooks) : hooks_(hooks) {
  const std::wstring path = ProgramFilePath();
  const std::u16string title = ApplicationTitle(
      std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size()),
      kPathSeparators, ToLowerByUserLocale);
  title_.assign(title.begin(), title.end());
  icon_ = LoadIconW(instance, L"MAINICON");
  // The small icon of title bars and the taskbar from the icon's own small
  // image, drawn for its size, not the large one shrunk.
  smallIcon_ = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  ReloadNumberFormat();

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon_;
  windowClass.hIconSm = smallIcon_;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
  // A window without size: only its taskbar entry shows.
  window_ = CreateWindowExW(0, kClassName, title_.c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, instance, this);
}

void Application::Run(int showMode) {
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  switch (showMode) {
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      ShowWindow(window_, SW_SHOWMINNOACTIVE);
      break;
    case SW_SHOWMAXIMIZED:
      ShowWindow(mainWindow_, SW_SHOWMAXIMIZED);
      break;
    default:
      ShowWindow(mainWindow_, SW_SHOWNORMAL);
      break;
  }
}

void Application::Minimize() {
  ShowWindow(mainWindow_, SW_HIDE);
  ShowWindow(window_, SW_MINIMIZE);
}

void Application::EndSession() {
  struct Calls : SessionEndCalls {
    explicit Calls(HWND window) : mainWindow(window) {}
    void CloseBoxes() override {
      // A message box is a dialog of the thread: ended as by its close box,
      // its loop returns once this message has been handled.
      EnumThreadWindows(
          GetCurrentThreadId(),
          [](HWND window, LPARAM) -> BOOL {
            wchar_t name[8] = {};
            if (GetClassNameW(window, name, 8) > 0 && std::wstring_view(name) == L"#32770") {
              EndDialog(window, IDCANCEL);
            }
            return TRUE;
          },
          0);
    }
    void CloseWindow() override {
      if (mainWindow != nullptr) {
        PostMessageW(mainWindow, WM_CLOSE, 0, 0);
      } else {
        PostQuitMessage(0);
      }
    }
    HWND mainWindow;
  } calls(mainWindow_);
  dunmere::EndSession(calls);
}

void Application::ShowFailure(const std::wstring& message) {
  if (!failureBoxes_.Opening()) {
    // Where a console or a debugger listens.
    SayOnStandardErrorAndDebugger(Narrow(title_) + ": " + Narrow(message) + "\n");
    return;
  }
  const std::wstring caption = Widen(FailureCaption(Narrow(title_)));
  CentredMessageBox(mainWindow_ != nullptr ? mainWindow_ : window_, message.c_str(),
                    caption.c_str(), BoxKind::Error);
  failureBoxes_.Closed();
}

LRESULT CALLBACK Application::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Application*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(window, message, wParam, lParam);
}

LRESULT Application::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The settings-change broadcast and "TaskbarCreated" reach the
  // application's window, as every top-level window's, and reload the
  // number format once.
  if (message == WM_SETTINGCHANGE || message == TaskbarCreatedMessage()) {
    ReloadNumberFormat();
    return 0;
  }
  if (message == WM_COPYDATA && lParam != 0) {
    return hooks_.Take(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
  }
  switch (message) {
    case WM_ACTIVATE:
      // The application's window is activated itself when a taskbar or
      // another program activates the application: the keyboard's input
      // would go to it, and nowhere. The main window takes the activation,
      // or the box that is open over it.
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(window, kHandOnActivation, 0, 0);
      return 0;
    case kHandOnActivation:
      if (mainWindow_ != nullptr && IsWindowVisible(mainWindow_) && GetActiveWindow() == window) {
        HWND target = GetLastActivePopup(mainWindow_);
        SetActiveWindow(IsWindowVisible(target) && IsWindowEnabled(target) ? target : mainWindow_);
      }
      return 0;
    case WM_SYSCOMMAND:
      // Restored from the taskbar entry: the main window shows again.
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        ShowWindow(mainWindow_, SW_SHOW);
        SetForegroundWindow(mainWindow_);
        return result;
      }
      break;
    case WM_CLOSE:
      // "Close" on the taskbar entry closes the main window, which ends the program.
      if (mainWindow_ != nullptr) {
        PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_QUERYENDSESSION:  // the end of the session: agreed at once
      return TRUE;
    case WM_ENDSESSION:
      if (wParam != 0) EndSession();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace dunmere
