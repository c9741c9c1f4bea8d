#include "live_region.h"

#include <initguid.h>
#include <ole2.h>
#include <oleacc.h>

#include <algorithm>
#include <vector>

namespace dunmere {
namespace {

// UI Automation's LiveSetting property, as an accessibility property of a
// window; Polite is 1.
// {C12BCD8E-2A8E-4950-8AE7-3625111D58EB}
DEFINE_GUID(kLiveSetting, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58,
            0xeb);
constexpr long kPolite = 1;

void MakePolite(HWND field) {
  static const bool com = SUCCEEDED(OleInitialize(nullptr));
  if (!com) return;
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services))))
    return;
  VARIANT polite{};
  polite.vt = VT_I4;
  polite.lVal = kPolite;
  services->SetHwndProp(field, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSetting,
                        polite);
  services->Release();
}

}  // namespace

void AnnounceChange(HWND field) {
  // Made a live region as it is first announced.
  static std::vector<HWND> live;
  if (std::find(live.begin(), live.end(), field) == live.end()) {
    live.push_back(field);
    MakePolite(field);
  }
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, field, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace dunmere
