/*
 * Keeps one tooltip for the window, made on the first Show and reused with new text and position.
 * Show also starts a window timer, whose message must reach Handle to run the callback. Handle
 * leaves the tip on screen; Hide takes it down.
 */
#include "field_tip.h"

#include <commctrl.h>

#include <utility>

#include "field_rules.h"

namespace dunmere {
namespace {

constexpr UINT_PTR kTipTool = 1;   // the tip's one tool
constexpr UINT_PTR kTipTimer = 1;  // the window's timer that ends the tip's time

// The tip's tool, placed by the window (TTF_TRACK) where it says.
TTTOOLINFOW TipTool(HWND window, UINT flags, wchar_t* text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = flags;
  // Window and uId together identify the tool, so later messages find the one added, whatever
  // their flags.
  tool.hwnd = window;
  tool.uId = kTipTool;
  tool.lpszText = text;
  return tool;
}

}  // namespace

void FieldTip::Show(HWND field, std::wstring text, std::function<void()> expired) {
  if (tip_ == nullptr) {
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
    wchar_t nothing[] = L"";
    TTTOOLINFOW track = TipTool(window_, TTF_TRACK | TTF_ABSOLUTE, nothing);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&track));
  }
  text_ = std::move(text);
  expired_ = std::move(expired);
  TTTOOLINFOW tool = TipTool(window_, 0, text_.data());
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  // Below the field's left edge, where the eye is.
  RECT rect{};
  GetWindowRect(field, &rect);
  SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(rect.left, rect.bottom + kTipGap));
  SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  // The same identifier replaces a running timer, so a second Show starts the full time anew.
  SetTimer(window_, kTipTimer,
           static_cast<UINT>(SendMessageW(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)), nullptr);
}

void FieldTip::Hide() {
  KillTimer(window_, kTipTimer);
  // Dropped uncalled: a tip hidden early does not count as expired.
  expired_ = nullptr;
  if (tip_ == nullptr) return;
  TTTOOLINFOW tool = TipTool(window_, 0, nullptr);
  SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

bool FieldTip::Handle(UINT message, WPARAM wParam) {
  if (message != WM_TIMER || wParam != kTipTimer) return false;
  KillTimer(window_, kTipTimer);
  // Emptied before the call, so a callback that calls Show can store its successor without
  // destroying itself while running.
  if (expired_) std::exchange(expired_, nullptr)();
  return true;
}

}  // namespace dunmere
