/*
 * Shows two kinds of tip for a window's edit fields, each in a tooltip made at first need. The
 * pointer's tip is driven by the tooltip control itself, which asks for its text through
 * WM_NOTIFY. The tip below a field is placed and switched on by code, for a field's whole text or
 * a refusal message, and a window timer hides it. Both the notification and the timer arrive
 * through Handle, so the window has to pass its messages there.
 */
#include "field_tips.h"

#include <commctrl.h>

#include "field_rules.h"
#include "number_field.h"
#include "windows/utf16.h"

namespace dunmere {
namespace {

constexpr UINT_PTR kBelowTipTool = 1;   // the tip below a field: its one tool
constexpr UINT_PTR kBelowTipTimer = 1;  // the window's timer that hides it

// A tool of the tooltips: a field (TTF_IDISHWND) or the focus tip.
TTTOOLINFOW TipTool(HWND window, UINT flags, UINT_PTR id, wchar_t* text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = flags;
  tool.hwnd = window;
  tool.uId = id;
  tool.lpszText = text;
  return tool;
}

}  // namespace

std::wstring WholeTextTip(HWND edit) {
  // The text is read and measured only if the shared rule calls the lambda; the width is taken
  // before the text is moved into the pair.
  return dunmere::WholeTextTip(static_cast<std::size_t>(GetWindowTextLengthW(edit)),
                               FieldRoom(edit), [edit] {
                                 std::wstring text = WindowText(edit);
                                 const int width = TextWidthIn(edit, text);
                                 return std::pair(std::move(text), width);
                               });
}

HWND FieldTips::MakeTooltip() const {
  return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
}

void FieldTips::PointerMoved(const std::array<HWND, 4>& fields, HWND field, WPARAM wParam,
                             LPARAM lParam) {
  if (pointerTip_ != nullptr) return;  // it follows the pointer from here on
  pointerTip_ = MakeTooltip();
  for (HWND each : fields) {
    // The text is asked for when the tip shows.
    TTTOOLINFOW tool = TipTool(window_, TTF_IDISHWND | TTF_SUBCLASS,
                               reinterpret_cast<UINT_PTR>(each), LPSTR_TEXTCALLBACKW);
    SendMessageW(pointerTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // This move arrived before the tooltip had subclassed the fields, so it is relayed by hand;
  // later ones the tooltip sees itself.
  MSG move{field, WM_MOUSEMOVE, wParam, lParam, 0, {}};
  SendMessageW(pointerTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

void FieldTips::FocusTaken(HWND field) { ShowBelow(field, WholeTextTip(field)); }

void FieldTips::Refused(HWND field, Refusal refused) {
  ShowBelow(field, Widen(RefusalMessage(refused)));
}

void FieldTips::ShowBelow(HWND field, std::wstring text) {
  // An empty text creates no tooltip and leaves a tip already showing as it is.
  if (text.empty()) return;
  if (belowTip_ == nullptr) {
    belowTip_ = MakeTooltip();
    wchar_t nothing[] = L"";
    TTTOOLINFOW track = TipTool(window_, TTF_TRACK | TTF_ABSOLUTE, kBelowTipTool, nothing);
    SendMessageW(belowTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&track));
  }
  // The window and the id alone identify the tool, so the flags can stay 0 here. Text and position
  // are set before activation, so the tip doesn't appear with the previous field's.
  TTTOOLINFOW tool = TipTool(window_, 0, kBelowTipTool, text.data());
  SendMessageW(belowTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  RECT rect{};
  GetWindowRect(field, &rect);
  SendMessageW(belowTip_, TTM_TRACKPOSITION, 0, MAKELPARAM(rect.left, rect.bottom + kTipGap));
  SendMessageW(belowTip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  // It goes as a tooltip goes: after the system's showing time.
  SetTimer(window_, kBelowTipTimer,
           static_cast<UINT>(SendMessageW(belowTip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)), nullptr);
}

void FieldTips::HideBelowTip() {
  // A window timer repeats until it is killed.
  KillTimer(window_, kBelowTipTimer);
  if (belowTip_ == nullptr) return;
  TTTOOLINFOW tool = TipTool(window_, 0, kBelowTipTool, nullptr);
  SendMessageW(belowTip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

bool FieldTips::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kBelowTipTimer) {
    HideBelowTip();
    return true;
  }
  // False leaves the message to the caller.
  if (message != WM_NOTIFY || pointerTip_ == nullptr) return false;
  // The pointer rests on a field: its whole text, or nothing when it fits.
  auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  if (tip->hdr.hwndFrom != pointerTip_ || tip->hdr.code != TTN_GETDISPINFOW) return false;
  // With TTF_IDISHWND the tool's id is the field's handle. The text is kept in a member because
  // the tooltip reads the pointer after this returns.
  pointerTipText_ = WholeTextTip(reinterpret_cast<HWND>(tip->hdr.idFrom));
  tip->lpszText = pointerTipText_.data();
  return true;
}

}  // namespace dunmere
