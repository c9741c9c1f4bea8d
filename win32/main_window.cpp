#include "main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "about_text.h"
#include "application.h"
#include "colours.h"
#include "control_ids.h"
#include "field_tip.h"
#include "focus.h"
#include "group_box.h"
#include "layout.h"
#include "live_region.h"
#include "message_box.h"
#include "screen_measure.h"
#include "scrolling.h"
#include "windows/utf16.h"

namespace dunmere {
namespace {

// A colour of the description (red, green, blue from the high byte down) as GDI takes it.
constexpr COLORREF ColorRef(Rgb rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }
constexpr Rgb ToRgb(COLORREF colour) {
  return (Rgb{GetRValue(colour)} << 16) | (Rgb{GetGValue(colour)} << 8) | GetBValue(colour);
}

// The form's colours as Windows gives them: the system colour that the
// definition names for the form (the inactive caption's text colour), and
// the windows' text.
DesktopColours SystemColours() {
  return {ToRgb(GetSysColor(COLOR_INACTIVECAPTIONTEXT)), ToRgb(GetSysColor(COLOR_WINDOWTEXT))};
}

// The control that `window` draws, if it is one of the definition's.
bool ControlOf(HWND window, Control& control) { return ControlOfId(GetDlgCtrlID(window), control); }

// A key as the window's rules tell keys apart.
Keystroke KeystrokeOf(const MSG& message) {
  static constexpr std::pair<UINT, Key> kKeys[] = {
      {VK_TAB, Key::Tab},       {VK_RETURN, Key::Enter}, {VK_SPACE, Key::Space},
      {VK_ESCAPE, Key::Escape}, {VK_LEFT, Key::Left},    {VK_RIGHT, Key::Right},
      {VK_UP, Key::Up},         {VK_DOWN, Key::Down},    {VK_PRIOR, Key::PageUp},
      {VK_NEXT, Key::PageDown}};
  const auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  Keystroke keystroke{Key::Other, held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU)};
  const auto key = static_cast<UINT>(message.wParam);
  const auto* known = std::ranges::find(kKeys, key, &std::pair<UINT, Key>::first);
  if (known != std::end(kKeys)) {
    keystroke.key = known->second;
  } else if ((key >= '0' && key <= 'Z') || (key >= VK_NUMPAD0 && key <= VK_DIVIDE) ||
             (key >= VK_OEM_1 && key <= VK_OEM_102)) {
    // Letters, digits, the numeric pad's and the punctuation keys.
    keystroke.key = Key::Printable;
  }
  return keystroke;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, Application& application)
    : instance_(instance), application_(application) {
  const std::wstring className = Widen(kMainWindow.className);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  // A dialog's data: the dialog manager's keyboard rules run on this window.
  windowClass.cbWndExtra = DLGWINDOWEXTRA;
  windowClass.hInstance = instance;
  windowClass.hIcon = application.Icon();
  windowClass.hIconSm = application.SmallIcon();
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The dialog manager paints the form with its role's brush (WM_CTLCOLORDLG).
  windowClass.hbrBackground = nullptr;
  windowClass.lpszClassName = className.c_str();
  RegisterClassExW(&windowClass);
  MakeRoleBrushes();

  // The designed place and outer size, frame and title bar included, at
  // every resolution; the window is not moved onto the screen. The scroll
  // bars come with SetScrollInfo, when they are needed.
  const std::wstring caption = Widen(kMainWindow.caption);
  window_ =
      CreateWindowExW(WS_EX_CONTROLPARENT, className.c_str(), caption.c_str(), WS_OVERLAPPEDWINDOW,
                      kMainWindow.left, kMainWindow.top, kMainWindow.width, kMainWindow.height,
                      application.hwnd(), nullptr, instance, this);
  if (window_ == nullptr) return;
  tip_ = std::make_unique<FieldTip>(window_, instance_);
  CreateControls();
  // The first focus, given as the window is first activated.
  Member(kFirstFocus, [this](HWND control) { lastFocus_ = control; });
  TakeFirstFocus(lastFocus_);
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
  const WindowLayout layout = LayOut(GdiScreenMeasure());
  for (std::size_t role = 0; role < fonts_.size(); ++role) {
    fonts_[role] = CreateDefinitionFont(layout.fonts[role]);
  }
  scrolling_ = std::make_unique<Scrolling>(window_, layout.extent);

  // The dialog manager walks the controls in their z-order, which is the
  // order of creation: the labels first, then the window's own controls
  // along the arrow path (group boxes among them, which Tab skips as they
  // are no tab stops, and the arrow keys do not).
  std::vector<Control> order;
  for (const ControlDefinition& control : kControls) {
    if (control.kind == ControlKind::Label) order.push_back(control.id);
  }
  order.insert(order.end(), kArrowPath.begin(), kArrowPath.end());

  for (Control id : order) {
    const ControlDefinition& control = Definition(id);
    const Rect rect = layout.InWindow(id);
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extendedStyle = 0;
    switch (control.kind) {
      case ControlKind::GroupBox:
        style |= BS_GROUPBOX;
        break;
      case ControlKind::Label:
        windowClass = L"STATIC";
        style |= SS_LEFT | SS_NOPREFIX;
        break;
      case ControlKind::Edit:
        windowClass = L"EDIT";
        style |= ES_AUTOHSCROLL;
        extendedStyle = WS_EX_CLIENTEDGE;
        // A screen reader names a field by the label just before it in the
        // z-order; the visible ones ("mm", "mil") stand after the fields, so
        // each field gets a label of its own that does not show.
        CreateWindowExW(0, L"STATIC", Widen(Accessibility(id).name).c_str(),
                        WS_CHILD | SS_LEFT | SS_NOPREFIX, rect.left, rect.top, 0, 0, window_,
                        nullptr, instance_, nullptr);
        break;
      case ControlKind::Button:
        style |= BS_PUSHBUTTON | BS_NOTIFY;  // BN_SETFOCUS
        break;
    }
    if (IsTabStop(id)) style |= WS_TABSTOP;
    HWND child = CreateWindowExW(extendedStyle, windowClass, Widen(StartText(control)).c_str(),
                                 style, rect.left, rect.top, rect.width, rect.height, window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(id))),
                                 instance_, nullptr);
    SendMessageW(child, WM_SETFONT,
                 reinterpret_cast<WPARAM>(fonts_[static_cast<std::size_t>(control.font)]), FALSE);
    if (const auto field = EditFieldOf(id))
      MakeNumberField(child, *field, {fieldBehaviour_, *tip_});
    if (control.kind == ControlKind::GroupBox) MakeGroupBox(child);
    Member(id, [child](HWND& member) { member = child; });
  }
  scrolling_->Fit();
}

bool MainWindow::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  Control focused{};
  if (!ControlOf(message.hwnd, focused)) return false;
  const KeyResponse response = OnKey(focused, KeystrokeOf(message));
  switch (response.action) {
    case KeyAction::Toolkit:
    // The edit control moves its caret on Up and Down as on Left and Right.
    case KeyAction::CaretBackward:
    case KeyAction::CaretForward:
      return false;
    case KeyAction::Nothing:
      return true;
    case KeyAction::Press:
      SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ControlId(focused), BN_CLICKED),
                   reinterpret_cast<LPARAM>(message.hwnd));
      return true;
    case KeyAction::Focus: {
      HWND target = GetDlgItem(window_, ControlId(response.target));
      SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
      scrolling_->Show(target);
      return true;
    }
  }
  return false;
}

void MainWindow::OnCommand(int id, int code) {
  Control control{};
  if (!ControlOfId(id, control)) return;
  if (Definition(control).kind == ControlKind::Edit) {
    HWND edit = GetDlgItem(window_, id);
    if (code == EN_SETFOCUS) scrolling_->Show(edit);
    if (code == EN_CHANGE) TextChanged(edit);
    return;
  }
  if (code == BN_SETFOCUS) scrolling_->Show(GetDlgItem(window_, id));
  if (code != BN_CLICKED) return;
  application_.Click(control, *this);
  // What it gave, for a screen reader to say.
  if (const auto result = ResultField(Definition(control).onClick); result && IsWindow(window_))
    Member(*result, [](HWND field) { AnnounceChange(field); });
}

// A control's colours by its role; 0 leaves a control of the desktop's
// colours to the dialog manager.
LRESULT MainWindow::OnColour(HWND window, HDC dc) {
  Control control{};
  if (!ControlOf(window, control)) return 0;
  const ColourRole role = Definition(control).colour;
  const RoleColours colours = ColoursOf(role, SystemColours());
  if (!colours.ownBackground) return 0;
  SetBkColor(dc, ColorRef(colours.background));
  SetTextColor(dc, ColorRef(colours.text));
  return reinterpret_cast<LRESULT>(roleBrushes_[static_cast<std::size_t>(role)]);
}

void MainWindow::MakeRoleBrushes() {
  const DesktopColours desktop = SystemColours();
  for (std::size_t role = 0; role < roleBrushes_.size(); ++role) {
    if (roleBrushes_[role] != nullptr) DeleteObject(roleBrushes_[role]);
    const RoleColours colours = ColoursOf(static_cast<ColourRole>(role), desktop);
    roleBrushes_[role] =
        colours.ownBackground ? CreateSolidBrush(ColorRef(colours.background)) : nullptr;
  }
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<MainWindow*>(create->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefDlgProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

void MainWindow::OnActivate(bool active) {
  // The control that last held the focus gets it back, a field with the
  // selection it had.
  if (!active) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus)) lastFocus_ = focus;
  } else if (lastFocus_ != nullptr && IsWindow(lastFocus_)) {
    GiveFocus(lastFocus_, FocusReason::Restored);
    scrolling_->Show(lastFocus_);
  }
}

void MainWindow::OnWheel(bool tilted, WPARAM wParam) {
  // Across with the tilt wheel, or with Shift held.
  const bool across = tilted || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT);
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  scrolling_->Wheel(across ? SB_HORZ : SB_VERT, tilted ? -delta : delta);
}

void MainWindow::OnNcDestroy() {
  for (HFONT font : fonts_) DeleteObject(font);
  for (HBRUSH brush : roleBrushes_) DeleteObject(brush);
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  window_ = nullptr;
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_;  // still the window's after WM_NCDESTROY has let go of it
  if (tip_ != nullptr && tip_->Handle(message, wParam)) return 0;
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<LRESULT>(roleBrushes_[static_cast<std::size_t>(ColourRole::Form)]);
    case WM_SYSCOLORCHANGE:
      MakeRoleBrushes();
      InvalidateRect(window_, nullptr, TRUE);
      break;
    case WM_CTLCOLORSTATIC:  // labels and group boxes
    case WM_CTLCOLOREDIT:
      if (const LRESULT brush =
              OnColour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
        return brush;
      }
      break;
    case WM_SIZE:
      if (scrolling_ != nullptr) scrolling_->Fit();
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      scrolling_->Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:  // over any control: the controls hand it on to the window
    case WM_MOUSEHWHEEL:
      OnWheel(message == WM_MOUSEHWHEEL, wParam);
      return 0;
    case WM_SYSCOMMAND:
      // The minimise box shrinks the whole application to its taskbar entry.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        application_.Minimize();
        return 0;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      OnNcDestroy();
      break;
    default:
      break;
  }
  return DefDlgProcW(window, message, wParam, lParam);
}

std::string MainWindow::Text(EditField field) const { return Narrow(WindowText(Field(field))); }

void MainWindow::SetText(EditField field, std::string_view text) {
  SetWindowTextW(Field(field), Widen(text).c_str());
  TextWritten(Field(field));
}

void MainWindow::ShowAboutBox() {
  const std::wstring text = Widen(kAboutText);
  const std::wstring caption = Widen(kAboutCaption);
  CentredMessageBox(window_, text.c_str(), caption.c_str(), BoxKind::Information);
}

void MainWindow::CloseWindow() { PostMessageW(window_, WM_CLOSE, 0, 0); }

void MainWindow::ShowFailure(std::string_view message) { application_.ShowFailure(Widen(message)); }

}  // namespace dunmere
