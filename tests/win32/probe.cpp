// Looks at a running dunmere.exe from outside, as another program on the
// same desktop can: its windows, controls, texts and focus, and
// sends it what the system sends (settings changes, the end of the
// session, a close). The end-to-end test drives the window with real X
// input and asks this probe what came of it.
//
//   probe wait | texts | focus | names | window | controls | centre NAME | box | title
//   probe shown NAME | place NAME | contrast NAME | smallicon PROGRAM | version PROGRAM
//   probe tip | tips | selection NAME | clipboard
//   probe application | restore | minimise | activate | active
//   probe separator TEXT | fail | settingchange | taskbarcreated | close | menuclose
//   probe endsession
//   probe hold FILE | dialogs TITLE | drop NAME COUNT TEXT
#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colours.h"
#include "control_ids.h"
#include "program_hooks.h"
#include "window_definition.h"
#include "windows/utf16.h"

namespace {

using dunmere::kControls;

HWND MainWindow() { return FindWindowW(L"TForm1", nullptr); }

std::wstring TextOf(HWND window) {
  // WM_GETTEXT reaches another process's edit fields, as GetWindowText does not.
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

const char* NameOf(HWND control) {
  dunmere::Control id{};
  return dunmere::ControlOfId(GetDlgCtrlID(control), id) ? dunmere::Definition(id).name : "none";
}

// The control of a name that a test gives.
HWND Control(HWND window, std::string_view name) {
  for (const auto& control : kControls) {
    if (name == control.name) return GetDlgItem(window, dunmere::ControlId(control.id));
  }
  return nullptr;
}

struct OwnedSearch {
  HWND owner;
  const wchar_t* windowClass;
  HWND found;
};

// Whether `window` is owned by `owner`, or by one of its controls.
bool OwnedBy(HWND window, HWND owner) {
  const HWND direct = GetWindow(window, GW_OWNER);
  return direct != nullptr && (direct == owner || IsChild(owner, direct));
}

// A visible window of `windowClass` owned by the main window or one of its
// controls: a message box (the about box, the error box) or a tooltip (a
// field's balloon tip among them).
HWND OwnedWindow(HWND main, const wchar_t* windowClass) {
  OwnedSearch search{main, windowClass, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<OwnedSearch*>(data);
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (OwnedBy(window, search->owner) && IsWindowVisible(window) &&
            lstrcmpiW(name, search->windowClass) == 0) {
          search->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND MessageBoxOf(HWND main) { return OwnedWindow(main, L"#32770"); }

// A text dragged from this program: what another program hands over when
// a text is dragged from it.
class DraggedText final : public IDataObject, public IDropSource {
 public:
  explicit DraggedText(std::wstring text) : text_(std::move(text)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
    } else if (IsEqualIID(id, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // on the stack

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    const std::size_t bytes = (text_.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(memory), text_.c_str(), bytes);
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return format->cfFormat == CF_UNICODETEXT && (format->tymed & TYMED_HGLOBAL) != 0
               ? S_OK
               : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC format{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return SHCreateStdEnumFmtEtc(1, &format, formats);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

  // Held over the target for a few of the drag's steps, then let go there.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return ++steps_ < 4 ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  std::wstring text_;
  ULONG references_ = 1;
  int steps_ = 0;
};

int Fail(const char* message) {
  std::fprintf(stderr, "probe: %s\n", message);
  return 1;
}

// What was printed reached standard output: 0, else 1.
int Flushed() { return std::fflush(stdout) == 0 ? 0 : 1; }

// What a command is given: the arguments after its name and, for a command
// on the main window, that window and the application's window, which owns
// it and to which the system's broadcasts and what tests hand over go.
struct Call {
  int count;
  char** arguments;
  HWND main = nullptr;
  HWND application = nullptr;
};

// What the taskbar entry and the minimise box send.
int Restore(const Call&) {
  HWND application = FindWindowW(L"TApplication", nullptr);
  if (application == nullptr) return Fail("no window");
  PostMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  return 0;
}

int Minimise(const Call&) {
  HWND main = MainWindow();
  if (main == nullptr) return Fail("no window");
  PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  return 0;
}

int Application(const Call&) {
  // The application's window, which carries the taskbar entry, and
  // whether the main window shows.
  HWND application = FindWindowW(L"TApplication", nullptr);
  if (application == nullptr) return Fail("no application window");
  HWND main = MainWindow();
  std::printf("%s, main window %s\n", IsIconic(application) ? "minimised" : "normal",
              main != nullptr && IsWindowVisible(main) ? "shown" : "hidden");
  return Flushed();
}

int SmallIcon(const Call& call) {
  // The small icon of title bars that the program file PROGRAM carries,
  // as the program loads it, pixel for pixel: '.' where it is
  // transparent, '#' black, 'b' dark blue, '?' any other colour (a large
  // image shrunk shows shades).
  HMODULE program = LoadLibraryExW(dunmere::Widen(call.arguments[0]).c_str(), nullptr,
                                   LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
  const auto icon =
      static_cast<HICON>(LoadImageW(program, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), 0));
  if (icon == nullptr) return Fail("no small icon");
  ICONINFO info{};
  if (icon == nullptr) return Fail("no small icon");
  if (!GetIconInfo(icon, &info)) return Fail("the small icon cannot be read");
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  const int size = bitmap.bmWidth;
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<DWORD> colours(static_cast<std::size_t>(size) * size), mask(colours.size());
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, info.hbmColor, 0, size, colours.data(), &format, DIB_RGB_COLORS);
  GetDIBits(screen, info.hbmMask, 0, size, mask.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const DWORD pixel = colours[static_cast<std::size_t>(y * size + x)];
      const bool transparent =
          (pixel >> 24) == 0 && (mask[static_cast<std::size_t>(y * size + x)] & 0xFFFFFF) != 0;
      std::putchar(transparent                  ? '.'
                   : (pixel & 0xFFFFFF) == 0    ? '#'
                   : (pixel & 0xFFFFFF) == 0x80 ? 'b'
                                                : '?');
    }
    std::putchar('\n');
  }
  return Flushed();
}

int Version(const Call& call) {
  // The version resource of the program file PROGRAM, as Explorer's
  // properties show it: its description, then its file version.
  const std::wstring path = dunmere::Widen(call.arguments[0]);
  std::vector<char> resource(GetFileVersionInfoSizeW(path.c_str(), nullptr));
  if (resource.empty() ||
      !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(resource.size()), resource.data())) {
    return Fail("no version resource");
  }
  for (const wchar_t* name : {L"\\StringFileInfo\\040904B0\\FileDescription",
                              L"\\StringFileInfo\\040904B0\\FileVersion"}) {
    wchar_t* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource.data(), name, reinterpret_cast<void**>(&text), &length)) {
      return Fail("a version text is missing");
    }
    std::printf("%s\n", dunmere::Narrow(std::wstring_view(text, length ? length - 1 : 0)).c_str());
  }
  return Flushed();
}

int Hold(const Call& call) {
  // Holds a file open, sharing it with no one, until the probe is ended.
  const std::wstring path = dunmere::Widen(call.arguments[0]);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail("cannot open the file");
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;  // never: the probe is ended while it holds the file
}

int Dialogs(const Call& call) {
  // The texts of the visible dialogs whose title starts with TEXT (message
  // boxes and wizards of another program: Setup's), and of their
  // controls, one a line.
  struct Search {
    std::wstring title;
  } search{dunmere::Widen(call.arguments[0])};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        const auto* search = reinterpret_cast<Search*>(data);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (lstrcmpiW(name, L"#32770") != 0 || !IsWindowVisible(window) ||
            TextOf(window).rfind(search->title, 0) != 0) {
          return TRUE;
        }
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
          if (const std::wstring text = TextOf(child); !text.empty()) {
            std::printf("%s\n", dunmere::Narrow(text).c_str());
          }
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return Flushed();
}

int Tips(const Call&) {
  // Watches the tips of whichever main window shows, until it is ended:
  // a line with the text of the tip that shows (or "none") each time that
  // changes, so that a tip that comes and goes between two looks of a
  // test is still seen.
  std::string shown;
  for (bool first = true;; first = false) {
    HWND main = MainWindow();
    HWND tip = main != nullptr ? OwnedWindow(main, L"tooltips_class32") : nullptr;
    const std::string now = tip != nullptr ? dunmere::Narrow(TextOf(tip)) : "none";
    if (first || now != shown) {
      shown = now;
      std::printf("%s\n", shown.c_str());
      if (std::fflush(stdout) != 0) return 1;
    }
    Sleep(20);
  }
}

int Wait(const Call&) {
  for (int i = 0; i < 1200; ++i) {  // two minutes: wine starts slowly on a busy machine
    if (HWND window = MainWindow(); window != nullptr && IsWindowVisible(window)) return 0;
    Sleep(100);
  }
  return Fail("no main window");
}

int Texts(const Call& call) {
  for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
    std::printf("%s\n", dunmere::Narrow(TextOf(Control(call.main, name))).c_str());
  }
  return Flushed();
}

int LiveRegion(const Call& call) {
  // Waits up to 30 s for a control of the window to say that its text, a
  // live region's, changed; prints "listening" once it listens, then the
  // control's name.
  static HWND window = call.main;
  static const char* changed = nullptr;
  HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
      [](HWINEVENTHOOK, DWORD, HWND control, LONG object, LONG, DWORD, DWORD) {
        if (object == OBJID_CLIENT && IsChild(window, control)) changed = NameOf(control);
      },
      0, 0, WINEVENT_OUTOFCONTEXT);
  if (hook == nullptr) return Fail("no event hook");
  std::printf("listening\n");
  std::fflush(stdout);
  for (const DWORD end = GetTickCount() + 30000; changed == nullptr && GetTickCount() < end;) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  UnhookWinEvent(hook);
  std::printf("%s\n", changed != nullptr ? changed : "none");
  return Flushed();
}

int Text(const Call& call) {
  std::printf("%s\n", dunmere::Narrow(TextOf(Control(call.main, call.arguments[0]))).c_str());
  return Flushed();
}

int SetText(const Call& call) {
  // Writes a field's text, as the program does (WM_SETTEXT crosses processes).
  SendMessageW(Control(call.main, call.arguments[0]), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(dunmere::Widen(call.arguments[1]).c_str()));
  return Flushed();
}

int Focus(const Call& call) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(call.main, nullptr), &info);
  std::printf("%s\n", info.hwndFocus != nullptr && IsChild(call.main, info.hwndFocus)
                          ? NameOf(info.hwndFocus)
                          : "outside");
  return Flushed();
}

int Window(const Call& call) {
  // The outer rectangle, the client size and the scroll bars shown.
  RECT outer{}, client{};
  GetWindowRect(call.main, &outer);
  GetClientRect(call.main, &client);
  const LONG style = GetWindowLongW(call.main, GWL_STYLE);
  std::printf("%ld %ld %ld %ld client %ld %ld%s%s%s%s\n", outer.left, outer.top,
              outer.right - outer.left, outer.bottom - outer.top, client.right, client.bottom,
              (style & WS_HSCROLL) ? " hscroll" : "", (style & WS_VSCROLL) ? " vscroll" : "",
              IsZoomed(call.main) ? " maximised" : "",
              IsWindowEnabled(call.main) ? "" : " disabled");
  return Flushed();
}

int Controls(const Call& call) {
  // Each control's place in the client area and its size.
  for (const auto& control : kControls) {
    RECT rect{};
    GetWindowRect(Control(call.main, control.name), &rect);
    MapWindowPoints(nullptr, call.main, reinterpret_cast<POINT*>(&rect), 2);
    std::printf("%s %ld %ld %ld %ld\n", control.name, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
  }
  return Flushed();
}

int Shown(const Call& call) {
  // Whether a control shows whole in the client area, or is hidden, or
  // cut: then where on the screen the centre of its part that shows is.
  RECT rect{}, client{}, common{};
  GetWindowRect(Control(call.main, call.arguments[0]), &rect);
  MapWindowPoints(nullptr, call.main, reinterpret_cast<POINT*>(&rect), 2);
  GetClientRect(call.main, &client);
  IntersectRect(&common, &rect, &client);
  if (EqualRect(&common, &rect)) {
    std::printf("whole\n");
  } else if (IsRectEmpty(&common)) {
    std::printf("hidden\n");
  } else {
    POINT centre{(common.left + common.right) / 2, (common.top + common.bottom) / 2};
    ClientToScreen(call.main, &centre);
    std::printf("cut %ld %ld\n", centre.x, centre.y);
  }
  return Flushed();
}

int Contrast(const Call& call) {
  // How legible a control's caption is on the screen: the contrast of its
  // background (its commonest colour) and the colour farthest from it, in
  // the caption's corner (a group box's caption stands at its top left;
  // its frame runs through the middle of the caption's line, so only the
  // line's upper part is looked at).
  RECT rect{};
  GetWindowRect(Control(call.main, call.arguments[0]), &rect);
  const RECT label = [&] {
    RECT caption{};
    GetWindowRect(Control(call.main, "Label1"), &caption);
    return caption;
  }();
  if (std::string_view(call.arguments[0]).starts_with("GroupBox")) {
    rect.left += 4;
    rect.right = rect.left + 40;
    rect.bottom = rect.top + (label.bottom - label.top) / 2 - 2;
  }
  HDC screen = GetDC(nullptr);
  std::map<COLORREF, int> counts;
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    for (LONG x = rect.left; x < rect.right; ++x) ++counts[GetPixel(screen, x, y)];
  }
  ReleaseDC(nullptr, screen);
  const auto rgb = [](COLORREF c) {
    return dunmere::Rgb{GetRValue(c)} << 16 | dunmere::Rgb{GetGValue(c)} << 8 | GetBValue(c);
  };
  const auto background =
      std::ranges::max_element(counts, {}, [](const auto& c) { return c.second; });
  double farthest = 1;
  for (const auto& [colour, count] : counts) {
    farthest = std::max(farthest, dunmere::ContrastRatio(rgb(colour), rgb(background->first)));
  }
  std::printf("%.1f\n", farthest);
  return Flushed();
}

int Place(const Call& call) {
  // Where a control stands in the client area: it moves as the contents scroll.
  RECT rect{};
  GetWindowRect(Control(call.main, call.arguments[0]), &rect);
  MapWindowPoints(nullptr, call.main, reinterpret_cast<POINT*>(&rect), 2);
  std::printf("%ld %ld\n", rect.left, rect.top);
  return Flushed();
}

int Centre(const Call& call) {
  // Where on the screen a control's centre is, for a real click.
  RECT rect{};
  if (!GetWindowRect(Control(call.main, call.arguments[0]), &rect)) return Fail("no such control");
  std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  return Flushed();
}

int Names(const Call& call) {
  // The accessible name of each field: the text of the label just before
  // it in the z-order, which Windows's accessibility reads for it.
  for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
    HWND label = GetWindow(Control(call.main, name), GW_HWNDPREV);
    wchar_t windowClass[16] = {};
    GetClassNameW(label, windowClass, 16);
    std::printf("%s %s%s\n", name, dunmere::Narrow(TextOf(label)).c_str(),
                lstrcmpiW(windowClass, L"STATIC") != 0 ? " (no label)"
                : IsWindowVisible(label)               ? " (shown)"
                                                       : "");
  }
  return Flushed();
}

int Box(const Call& call) {
  HWND box = MessageBoxOf(call.main);
  if (box == nullptr) return Fail("no message box");
  RECT rect{};
  GetWindowRect(box, &rect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(call.main, MONITOR_DEFAULTTONEAREST), &monitor);
  const long dx = (rect.left + rect.right) - (monitor.rcWork.left + monitor.rcWork.right);
  const long dy = (rect.top + rect.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom);
  std::printf("%s\n", dunmere::Narrow(TextOf(box)).c_str());
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring text = TextOf(child);
    if (!text.empty()) std::printf("%s\n", dunmere::Narrow(text).c_str());
    wchar_t windowClass[16] = {};
    GetClassNameW(child, windowClass, 16);
    if (lstrcmpiW(windowClass, L"STATIC") == 0 &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(child, STM_GETICON, 0, 0) != 0) {
      std::printf("(icon)\n");
    }
  }
  if (dx / 2 == 0 && dy / 2 == 0) {
    std::printf("centred\n");
  } else {
    std::printf("off centre: %ld %ld %ld %ld on %ld %ld %ld %ld\n", rect.left, rect.top, rect.right,
                rect.bottom, monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right,
                monitor.rcWork.bottom);
  }
  return Flushed();
}

int BoxSizes(const Call& call) {
  // The message box's text and button sizes, and the monitor's width:
  // "TEXT_WIDTH TEXT_HEIGHT BUTTON_WIDTH BUTTON_HEIGHT SCREEN_WIDTH".
  HWND box = MessageBoxOf(call.main);
  if (box == nullptr) return Fail("no message box");
  SIZE text{}, button{};
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    wchar_t kind[16] = {};
    GetClassNameW(child, kind, 16);
    RECT rect{};
    GetWindowRect(child, &rect);
    const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
    if (lstrcmpiW(kind, L"Button") == 0) button = size;
    if (lstrcmpiW(kind, L"Static") == 0 &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
      text = size;
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
  std::printf("%ld %ld %ld %ld %ld\n", text.cx, text.cy, button.cx, button.cy,
              monitor.rcMonitor.right - monitor.rcMonitor.left);
  return Flushed();
}

int Tip(const Call& call) {
  // The text of the tooltip that shows, or "none".
  HWND tip = OwnedWindow(call.main, L"tooltips_class32");
  std::printf("%s\n", tip != nullptr ? dunmere::Narrow(TextOf(tip)).c_str() : "none");
  return Flushed();
}

int Selection(const Call& call) {
  // Where a field's selection starts and ends.
  const auto range =
      static_cast<DWORD>(SendMessageW(Control(call.main, call.arguments[0]), EM_GETSEL, 0, 0));
  std::printf("%u %u\n", LOWORD(range), HIWORD(range));
  return Flushed();
}

int FirstShown(const Call& call) {
  // The first character that a field shows, its text scrolled sideways.
  std::printf("%d\n", static_cast<int>(SendMessageW(Control(call.main, call.arguments[0]),
                                                    EM_GETFIRSTVISIBLELINE, 0, 0)));
  return Flushed();
}

int Clipboard(const Call&) {
  // How many characters of text the clipboard holds, as Windows programs
  // see it: what comes from X reaches them in wine's time.
  std::size_t length = 0;
  if (OpenClipboard(nullptr)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
      if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
        length = wcsnlen(text, GlobalSize(data) / sizeof(wchar_t));
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  std::printf("%zu\n", length);
  return Flushed();
}

int Drop(const Call& call) {
  // Drags a text to the place after COUNT characters of a field and drops it there.
  HWND field = Control(call.main, call.arguments[0]);
  const auto place = static_cast<DWORD>(
      SendMessageW(field, EM_POSFROMCHAR, std::strtoul(call.arguments[1], nullptr, 10), 0));
  POINT point{static_cast<short>(LOWORD(place)), static_cast<short>(HIWORD(place)) + 4};
  ClientToScreen(field, &point);
  if (FAILED(OleInitialize(nullptr))) return Fail("no OLE");
  SetCursorPos(point.x, point.y);
  DraggedText dragged(dunmere::Widen(call.arguments[2]));
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = DoDragDrop(&dragged, &dragged, DROPEFFECT_COPY, &effect);
  OleUninitialize();
  std::printf("%s\n",
              result == DRAGDROP_S_DROP && effect == DROPEFFECT_COPY ? "taken" : "not taken");
  return Flushed();
}

int Activate(const Call& call) {
  // Activates the application's window, as a taskbar does when its entry is clicked.
  SetForegroundWindow(call.application);
  return Flushed();
}

int Active(const Call&) {
  // The class of the active window, which takes the keyboard's input.
  wchar_t name[32] = L"none";
  if (HWND active = GetForegroundWindow()) GetClassNameW(active, name, 32);
  std::printf("%s\n", dunmere::Narrow(name).c_str());
  return Flushed();
}

int Title(const Call& call) {
  std::printf("%s\n", dunmere::Narrow(TextOf(call.application)).c_str());
  return Flushed();
}

int Separator(const Call& call) {
  // The test hook: the separator that the next reload reads.
  COPYDATASTRUCT data{dunmere::kSeparatorForTests,
                      static_cast<DWORD>(std::strlen(call.arguments[0])), call.arguments[0]};
  if (SendMessageW(call.application, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == 0) {
    return Fail("the program takes no separator from tests");
  }
  return Flushed();
}

int FailNextClick(const Call& call) {
  // The test hook: the next click handler fails, with the message given.
  const std::string message = call.count > 0 ? call.arguments[0] : "";
  COPYDATASTRUCT data{dunmere::kFailureForTests, static_cast<DWORD>(message.size()),
                      const_cast<char*>(message.data())};
  if (SendMessageW(call.application, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == 0) {
    return Fail("the program takes no failure from tests");
  }
  return Flushed();
}

int Compose(const Call& call) {
  // The test hook: an input method's text composed into the focused field.
  const std::string text = call.arguments[0];
  COPYDATASTRUCT data{dunmere::kCompositionForTests, static_cast<DWORD>(text.size()),
                      const_cast<char*>(text.data())};
  if (SendMessageW(call.application, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == 0) {
    return Fail("no composition");
  }
  return Flushed();
}

int SettingChange(const Call&) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                      SMTO_ABORTIFHUNG, 5000, &result);
  return Flushed();
}

int TaskbarCreated(const Call&) {
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  return Flushed();
}

int Close(const Call& call) {
  PostMessageW(call.main, WM_CLOSE, 0, 0);
  return Flushed();
}

int MenuClose(const Call& call) {
  // "Close" in the window menu.
  PostMessageW(call.main, WM_SYSCOMMAND, SC_CLOSE, 0);
  return Flushed();
}

int EndSession(const Call& call) {
  // As the system asks every top-level window, then tells each.
  for (HWND window : {call.application, call.main}) {
    DWORD_PTR agreed = 0;
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        &agreed);
    if (agreed == 0) return Fail("the program did not agree to end the session");
  }
  for (HWND window : {call.application, call.main}) {
    PostMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  }
  return Flushed();
}

struct Command {
  std::string_view name;
  int arguments;  // how many it takes; -1: any
  bool onMainWindow;
  int (*run)(const Call&);
};

// clang-format off
constexpr Command kCommands[] = {
    {"application", 0, false, Application},
    {"restore", 0, false, Restore},
    {"minimise", 0, false, Minimise},
    {"smallicon", 1, false, SmallIcon},
    {"version", 1, false, Version},
    {"hold", 1, false, Hold},
    {"dialogs", 1, false, Dialogs},
    {"tips", 0, false, Tips},
    {"wait", 0, false, Wait},
    {"texts", 0, true, Texts},
    {"liveregion", 0, true, LiveRegion},
    {"text", 1, true, Text},
    {"settext", 2, true, SetText},
    {"focus", 0, true, Focus},
    {"window", 0, true, Window},
    {"controls", 0, true, Controls},
    {"shown", 1, true, Shown},
    {"contrast", 1, true, Contrast},
    {"place", 1, true, Place},
    {"centre", 1, true, Centre},
    {"names", 0, true, Names},
    {"box", 0, true, Box},
    {"boxsizes", 0, true, BoxSizes},
    {"tip", 0, true, Tip},
    {"selection", 1, true, Selection},
    {"firstshown", 1, true, FirstShown},
    {"clipboard", 0, true, Clipboard},
    {"drop", 3, true, Drop},
    {"activate", 0, true, Activate},
    {"active", 0, true, Active},
    {"title", 0, true, Title},
    {"separator", 1, true, Separator},
    {"fail", -1, true, FailNextClick},
    {"compose", 1, true, Compose},
    {"settingchange", 0, true, SettingChange},
    {"taskbarcreated", 0, true, TaskbarCreated},
    {"close", 0, true, Close},
    {"menuclose", 0, true, MenuClose},
    {"endsession", 0, true, EndSession},
};
// clang-format on

}  // namespace

int Probe(int argc, char** argv) {
  if (argc < 2) return Fail("usage: probe COMMAND");
  const std::string_view name = argv[1];
  const int count = argc - 2;
  const auto command = std::ranges::find_if(kCommands, [&](const Command& command) {
    return command.name == name && (command.arguments < 0 || command.arguments == count);
  });
  if (command == std::end(kCommands)) return Fail("unknown command");
  Call call{count, argv + 2};
  if (command->onMainWindow) {
    call.main = MainWindow();
    if (call.main == nullptr) return Fail("no main window");
    call.application = GetWindow(call.main, GW_OWNER);
  }
  return command->run(call);
}

// The arguments as the command line holds them: a path of any characters
// reaches the commands whole (Utf8Arguments).
int wmain(int argc, wchar_t** wideArgv) {
  dunmere::Utf8Arguments arguments(argc, wideArgv);
  return Probe(arguments.Count(), arguments.Values());
}
