#include "form1.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "about_text.h"
#include "application.h"
#include "field_controls.h"
#include "field_rules.h"
#include "form1_definition.h"
#include "message_box.h"
#include "screen_scaling.h"
#include "windows/utf16.h"

namespace dunmere {
namespace {

constexpr wchar_t kClassName[] = L"TForm1";
// The controls' identifiers: their place in the definition, from here on.
constexpr int kFirstControlId = 100;

// The members that refer to the controls, by name.
constexpr std::pair<const char*, HWND TForm1::*> kControlMembers[] = {
    {"Edit1", &TForm1::Edit1},         {"Edit2", &TForm1::Edit2},
    {"Button1", &TForm1::Button1},     {"GroupBox1", &TForm1::GroupBox1},
    {"Button2", &TForm1::Button2},     {"Edit3", &TForm1::Edit3},
    {"Edit4", &TForm1::Edit4},         {"Button3", &TForm1::Button3},
    {"GroupBox2", &TForm1::GroupBox2}, {"Label1", &TForm1::Label1},
    {"Label2", &TForm1::Label2},       {"Label3", &TForm1::Label3},
    {"Label4", &TForm1::Label4},       {"Button4", &TForm1::Button4},
};

const char* AccessibleNameOf(std::string_view control) {
  for (const AccessibleText& text : kForm1Accessibility) {
    if (control == text.control) return text.name;
  }
  return "";
}

HFONT DefinitionFont(int height, bool bold) {
  return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

// Measures texts in fonts on the screen, through one device context.
class ScreenMeasure {
 public:
  ScreenMeasure() : dc_(GetDC(nullptr)), font_(GetCurrentObject(dc_, OBJ_FONT)) {}
  ~ScreenMeasure() {
    SelectObject(dc_, font_);
    ReleaseDC(nullptr, dc_);
  }
  ScreenMeasure(const ScreenMeasure&) = delete;
  ScreenMeasure& operator=(const ScreenMeasure&) = delete;

  int PixelsPerInch() const { return GetDeviceCaps(dc_, LOGPIXELSY); }

  SIZE TextSize(HFONT font, const wchar_t* text) const {
    SelectObject(dc_, font);
    SIZE size{};
    GetTextExtentPoint32W(dc_, text, static_cast<int>(wcslen(text)), &size);
    return size;
  }

  // A one-line field's height follows its font: the font's height and room
  // for the sunken border.
  int EditHeight(HFONT font) const {
    SelectObject(dc_, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    return metrics.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER);
  }

 private:
  HDC dc_;
  HGDIOBJ font_;  // the context's own, put back before it is released
};

// A colour of the definition (red, green, blue from the high byte down) as GDI takes it.
constexpr COLORREF ColorRef(unsigned rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Says, just below the field, why a typed or pasted text was not taken.
void ShowTooLongTip(HWND edit) {
  static const std::wstring message = Widen(kFieldTooLongMessage);
  EDITBALLOONTIP tip{sizeof tip, L"", message.c_str(), TTI_NONE};
  SendMessageW(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

// Pastes the clipboard's text into `edit` by the fields' rules: line breaks
// at its end dropped, a text that would make the field too long refused
// whole. The clipboard's memory is read in place; only a text that fits is
// copied.
void Paste(HWND edit) {
  if (!OpenClipboard(edit)) return;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
      std::wstring_view text(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
      text.remove_suffix(TrailingLineBreaks(text));
      DWORD start = 0, end = 0;
      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      const auto length = static_cast<std::size_t>(GetWindowTextLengthW(edit));
      if (PasteFits(length, end - start, text.size())) {
        const std::wstring pasted(text);
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
      } else {
        ShowTooLongTip(edit);
      }
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
}

// A control's text, whole.
std::wstring WindowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A tool of the whole-text tooltips: a field (TTF_IDISHWND) or the focus tip.
TTTOOLINFOW TipTool(HWND window, UINT flags, UINT_PTR id, wchar_t* text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = flags;
  tool.hwnd = window;
  tool.uId = id;
  tool.lpszText = text;
  return tool;
}

// The field's whole text when it is wider than the field, which shows only
// its beginning; empty when it fits.
std::wstring WholeTextTip(HWND edit) {
  if (static_cast<std::size_t>(GetWindowTextLengthW(edit)) > kLongestWholeTextTip) return {};
  std::wstring text = WindowText(edit);
  RECT shown{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
  const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
  const bool cut = ScreenMeasure().TextSize(font, text.c_str()).cx > shown.right - shown.left;
  return cut ? text : std::wstring();
}

}  // namespace

LRESULT CALLBACK TForm1::FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR form) {
  if (message == WM_MOUSEMOVE)
    reinterpret_cast<TForm1*>(form)->PointerOnField(edit, wParam, lParam);
  if (message == WM_PASTE) {
    Paste(edit);
    return 0;
  }
  if (message == WM_LBUTTONDBLCLK) {
    // The field holds one number: a double-click takes all of it, not the
    // digits between its sign, separator and exponent.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, FieldProc, 0);
  return DefSubclassProc(edit, message, wParam, lParam);
}

TForm1::TForm1(HINSTANCE instance, HWND owner) : instance_(instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  // A dialog's data: the dialog manager's keyboard rules run on this window.
  windowClass.cbWndExtra = DLGWINDOWEXTRA;
  windowClass.hInstance = instance;
  windowClass.hIcon = Application != nullptr ? Application->Icon() : nullptr;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_INACTIVECAPTIONTEXT);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
  skyBlueBrush_ = CreateSolidBrush(ColorRef(kSkyBlue));

  // The designed place and outer size, frame and title bar included, at
  // every resolution; the window is not moved onto the screen. The scroll
  // bars come with SetScrollInfo, when they are needed.
  const std::wstring caption = Widen(kForm1Window.caption);
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW,
                            kForm1Window.left, kForm1Window.top, kForm1Window.width,
                            kForm1Window.height, owner, nullptr, instance, this);
  if (window_ == nullptr) return;
  CreateControls();
  UpdateScrollBars();
  // At the first activation Edit1 has the focus with its text selected.
  lastFocus_ = Edit1;
  SendMessageW(Edit1, EM_SETSEL, 0, -1);
}

void TForm1::CreateControls() {
  // Fit the definition to the screen: the window font follows the screen's
  // resolution; everything else follows the height of "0" in that font.
  const ScreenMeasure screen;
  const int pixelsPerInch = screen.PixelsPerInch();
  fonts_[0] = DefinitionFont(WindowFontHeightFor(kForm1Window.fontHeight, pixelsPerInch), false);
  const int textHeight = screen.TextSize(fonts_[0], L"0").cy;
  const bool scaled = textHeight != kDesignedTextHeight;
  const auto ownFont = [&](const OwnFont& font) {
    return DefinitionFont(
        scaled ? ScaleFontHeight(font.height, pixelsPerInch, textHeight) : font.height, font.bold);
  };
  fonts_[1] = ownFont(kFieldFont);
  fonts_[2] = ownFont(kButtonFont);

  const auto& controls = kForm1Controls<TForm1>;
  // The places: the labels stand in their group boxes, which come before
  // them in the definition; here in window coordinates.
  std::vector<ControlRect> rects(controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlDefinition<TForm1>& control = controls[i];
    ControlRect rect{control.left, control.top, control.width, control.height};
    if (scaled) rect = ScaleRect(rect, textHeight);
    for (std::size_t j = 0; j < i; ++j) {
      if (std::string_view(controls[j].name) == control.parent) {
        rect.left += rects[j].left;
        rect.top += rects[j].top;
      }
    }
    rects[i] = rect;
  }

  // The dialog manager walks the controls in their z-order, which is the
  // order of creation: the labels first, then the window's own controls by
  // tab order (group boxes among them, which Tab skips as they are no tab
  // stops, and the arrow keys do not).
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].kind == ControlKind::Label) order.push_back(i);
  }
  const std::size_t labels = order.size();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (std::string_view(controls[i].parent) == "Form1") order.push_back(i);
  }
  std::stable_sort(
      order.begin() + static_cast<std::ptrdiff_t>(labels), order.end(),
      [&](std::size_t a, std::size_t b) { return controls[a].tabOrder < controls[b].tabOrder; });

  for (std::size_t i : order) {
    const ControlDefinition<TForm1>& control = controls[i];
    ControlRect rect = rects[i];
    HFONT font = control.font.height == 0                   ? fonts_[0]
                 : control.font.height == kFieldFont.height ? fonts_[1]
                                                            : fonts_[2];
    const std::wstring text = Widen(control.text);
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extendedStyle = 0;
    switch (control.kind) {
      case ControlKind::GroupBox:
        style |= BS_GROUPBOX;
        break;
      case ControlKind::Label: {
        windowClass = L"STATIC";
        style |= SS_LEFT | SS_NOPREFIX;
        const SIZE size = screen.TextSize(font, text.c_str());  // its size follows its caption
        rect.width = size.cx;
        rect.height = size.cy;
        break;
      }
      case ControlKind::Edit:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        extendedStyle = WS_EX_CLIENTEDGE;
        rect.height = screen.EditHeight(font);
        break;
      case ControlKind::Button:
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
    }
    if (control.kind == ControlKind::Edit) {
      // A screen reader names a field by the label just before it in the
      // z-order; the visible ones ("mm", "mil") stand after the fields, so
      // each field gets a label of its own that does not show.
      CreateWindowExW(0, L"STATIC", Widen(AccessibleNameOf(control.name)).c_str(),
                      WS_CHILD | SS_LEFT | SS_NOPREFIX, rect.left, rect.top, 0, 0, window_, nullptr,
                      instance_, nullptr);
    }
    HWND child = CreateWindowExW(extendedStyle, windowClass, text.c_str(), style, rect.left,
                                 rect.top, rect.width, rect.height, window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)),
                                 instance_, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (control.kind == ControlKind::Edit) {
      SendMessageW(child, EM_SETLIMITTEXT, kMaxFieldLength, 0);
      SetWindowSubclass(child, FieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    for (const auto& [name, member] : kControlMembers) {
      if (std::string_view(name) == control.name) this->*member = child;
    }
    if (control.kind != ControlKind::Label) arrowPath_.push_back(child);
    extentRight_ = std::max(extentRight_, rect.left + rect.width);
    extentBottom_ = std::max(extentBottom_, rect.top + rect.height);
  }
}

bool TForm1::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  int step = 0;
  if (message.wParam == VK_RIGHT || message.wParam == VK_DOWN) step = 1;
  if (message.wParam == VK_LEFT || message.wParam == VK_UP) step = -1;
  if (step == 0) return false;
  // On a button or a group box the arrow keys walk the window's own
  // controls, group boxes included; in a field they move the caret.
  const auto at = std::ranges::find(arrowPath_, message.hwnd);
  if (at == arrowPath_.end()) return false;
  wchar_t windowClass[16] = {};
  GetClassNameW(message.hwnd, windowClass, 16);
  if (lstrcmpiW(windowClass, L"BUTTON") != 0) return false;
  const auto count = static_cast<std::ptrdiff_t>(arrowPath_.size());
  const std::ptrdiff_t index = ((at - arrowPath_.begin()) + step + count) % count;
  SendMessageW(window_, WM_NEXTDLGCTL,
               reinterpret_cast<WPARAM>(arrowPath_[static_cast<std::size_t>(index)]), TRUE);
  return true;
}

void TForm1::UpdateScrollBars() {
  // The scroll bars show when the client area is smaller than the controls
  // need; growing again scrolls back what no longer needs to be hidden.
  for (int bar : {SB_HORZ, SB_VERT}) {
    RECT client{};
    GetClientRect(window_, &client);
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE,
                    0,
                    (bar == SB_HORZ ? extentRight_ : extentBottom_) - 1,
                    static_cast<UINT>(bar == SB_HORZ ? client.right : client.bottom),
                    0,
                    0};
    SetScrollInfo(window_, bar, &info, TRUE);
    Scroll(bar, -1);
  }
}

// The fields' whole texts: a tooltip for the pointer, with a tool on each
// field, and one of its own placed below a field that takes the focus, so
// that neither hides the other. Each is made when it is first needed, as
// making them costs the start a good part of its time.
HWND TForm1::MakeTooltip() const {
  return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
}

void TForm1::PointerOnField(HWND edit, WPARAM wParam, LPARAM lParam) {
  if (pointerTip_ != nullptr) return;  // it follows the pointer from here on
  pointerTip_ = MakeTooltip();
  for (HWND field : {Edit1, Edit2, Edit3, Edit4}) {
    // The text is asked for when the tip shows.
    TTTOOLINFOW tool = TipTool(window_, TTF_IDISHWND | TTF_SUBCLASS,
                               reinterpret_cast<UINT_PTR>(field), LPSTR_TEXTCALLBACKW);
    SendMessageW(pointerTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  MSG move{edit, WM_MOUSEMOVE, wParam, lParam, 0, {}};
  SendMessageW(pointerTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

void TForm1::ShowFocusTip(HWND edit) {
  std::wstring text = WholeTextTip(edit);
  if (text.empty()) return;
  if (focusTip_ == nullptr) {
    focusTip_ = MakeTooltip();
    wchar_t nothing[] = L"";
    TTTOOLINFOW track = TipTool(window_, TTF_TRACK | TTF_ABSOLUTE, kFocusTipTool, nothing);
    SendMessageW(focusTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&track));
  }
  TTTOOLINFOW tool = TipTool(window_, 0, kFocusTipTool, text.data());
  SendMessageW(focusTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  RECT field{};
  GetWindowRect(edit, &field);
  SendMessageW(focusTip_, TTM_TRACKPOSITION, 0, MAKELPARAM(field.left, field.bottom + 2));
  SendMessageW(focusTip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  // It goes as a tooltip goes: after the system's showing time.
  SetTimer(window_, kFocusTipTimer,
           static_cast<UINT>(SendMessageW(focusTip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)), nullptr);
}

void TForm1::HideFocusTip() {
  KillTimer(window_, kFocusTipTimer);
  if (focusTip_ == nullptr) return;
  TTTOOLINFOW tool = TipTool(window_, 0, kFocusTipTool, nullptr);
  SendMessageW(focusTip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::Scroll(int bar, int request) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(window_, bar, &info);
  int position = info.nPos;
  const int line = 8;
  switch (request) {
    case SB_LINEUP:
      position -= line;
      break;
    case SB_LINEDOWN:
      position += line;
      break;
    case SB_PAGEUP:
      position -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      position += static_cast<int>(info.nPage);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      break;
  }
  const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
  position = std::clamp(position, 0, last);
  int& current = bar == SB_HORZ ? scrollX_ : scrollY_;
  if (position == current) return;
  const int delta = current - position;
  current = position;
  SetScrollPos(window_, bar, position, TRUE);
  ScrollWindowEx(window_, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr,
                 nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void TForm1::OnCommand(int id, int code) {
  const int index = id - kFirstControlId;
  const auto& controls = kForm1Controls<TForm1>;
  if (index < 0 || index >= static_cast<int>(controls.size()))
    return;  // Enter or Escape in a field
  const ControlDefinition<TForm1>& control = controls[static_cast<std::size_t>(index)];
  if (control.kind == ControlKind::Edit) {
    HWND edit = GetDlgItem(window_, id);
    if (code == EN_MAXTEXT) ShowTooLongTip(edit);
    if (code == EN_SETFOCUS) ShowFocusTip(edit);
    if (code == EN_KILLFOCUS || code == EN_CHANGE) HideFocusTip();
    return;
  }
  if (code != BN_CLICKED || control.onClick == nullptr) return;
  // A failure that escapes a handler is shown; the program goes on.
  try {
    TApplication::BeforeHandler();
    (this->*control.onClick)();
  } catch (const std::exception& failure) {
    if (Application != nullptr) Application->ShowFailure(Widen(failure.what()));
  } catch (...) {
    if (Application != nullptr) Application->ShowFailure(L"Unknown failure");
  }
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<TForm1*>(create->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefDlgProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_;  // still the window's after WM_NCDESTROY has let go of it
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      // The control that last held the focus gets it back, a field with the
      // selection it had.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) lastFocus_ = focus;
      } else if (lastFocus_ != nullptr && IsWindow(lastFocus_)) {
        SetFocus(lastFocus_);
      }
      return 0;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INACTIVECAPTIONTEXT));
    case WM_CTLCOLORSTATIC: {  // labels and group boxes
      auto dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INACTIVECAPTIONTEXT));
    }
    case WM_CTLCOLOREDIT: {
      auto edit = reinterpret_cast<HWND>(lParam);
      if (edit != Edit2 && edit != Edit4) break;
      auto dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, ColorRef(kSkyBlue));
      SetTextColor(dc, ColorRef(kDesignedWindowText));
      return reinterpret_cast<LRESULT>(skyBlueBrush_);
    }
    case WM_NOTIFY: {
      // The pointer rests on a field: its whole text, or nothing when it fits.
      auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      if (tip->hdr.hwndFrom != pointerTip_ || pointerTip_ == nullptr ||
          tip->hdr.code != TTN_GETDISPINFOW)
        break;
      pointerTipText_ = WholeTextTip(reinterpret_cast<HWND>(tip->hdr.idFrom));
      tip->lpszText = pointerTipText_.data();
      return 0;
    }
    case WM_TIMER:
      if (wParam != kFocusTipTimer) break;
      HideFocusTip();
      return 0;
    case WM_SIZE:
      UpdateScrollBars();
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
      return 0;
    case WM_SYSCOMMAND:
      // The minimise box shrinks the whole application to its taskbar entry.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && Application != nullptr) {
        Application->Minimize();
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
      for (HFONT font : fonts_) DeleteObject(font);
      DeleteObject(skyBlueBrush_);
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefDlgProcW(window, message, wParam, lParam);
}

std::string TForm1::Text(Field field) const {
  return Narrow(WindowText(FieldControl(*this, field)));
}

void TForm1::SetText(Field field, std::string_view text) {
  HWND edit = FieldControl(*this, field);
  SetWindowTextW(edit, Widen(text).c_str());
}

void TForm1::Button1Click() { dunmere::Button1Click(*this); }
void TForm1::Button3Click() { dunmere::Button3Click(*this); }
void TForm1::Button2Click() {
  const std::wstring text = Widen(kAboutText);
  const std::wstring caption = Widen(kAboutCaption);
  CentredMessageBox(window_, text.c_str(), caption.c_str(), BoxKind::Information);
}
void TForm1::Button4Click() { PostMessageW(window_, WM_CLOSE, 0, 0); }

}  // namespace dunmere
