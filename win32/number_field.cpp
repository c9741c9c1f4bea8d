#include "number_field.h"

#include <commctrl.h>
#include <imm.h>
#include <ole2.h>

#include <memory>

#include "field_behaviour.h"
#include "screen_measure.h"
#include "windows/clipboard_text.h"

namespace dunmere {
namespace {

// Posted to a field with the clipboard's text, read by a thread of its own.
constexpr UINT kPasteRead = WM_APP + 2;
// A field's property while a paste into it is being read.
constexpr wchar_t kPasteReading[] = L"Dunmere.PasteReading";

// A paste as read: the insertion rule's decision, made as the text was
// read, reading no further than the decision needs.
struct Paste : ClipboardRead {
  Refusal refused = Refusal::None;
  std::wstring text;  // what goes in, when it is taken
};

// The selection in `edit`.
Selection SelectionOf(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void StartPaste(HWND edit) {
  if (GetPropW(edit, kPasteReading) != nullptr) return;  // one at a time
  const auto length = static_cast<std::size_t>(GetWindowTextLengthW(edit));
  const Selection selection = SelectionOf(edit);
  SetPropW(edit, kPasteReading, edit);
  const bool reading = ReadClipboardTextApart(
      edit, kPasteRead,
      [length, selected = selection.end - selection.start](const wchar_t* chars,
                                                           std::size_t capacity) {
        auto paste = std::make_unique<Paste>();
        if (chars != nullptr) {
          const auto decision = DecideInsertion(chars, capacity, length, selected);
          paste->refused = decision.refused;
          paste->text.assign(decision.inserted);
        }
        return std::unique_ptr<ClipboardRead>(std::move(paste));
      });
  if (!reading) RemovePropW(edit, kPasteReading);
}

// Carries out an insertion's commands: what it takes goes in over what it
// replaces, as an edit that Ctrl+Z undoes, or the field says why it took
// nothing.
void Insert(HWND edit, const InsertionCommands<wchar_t>& commands, NumberFieldEvents& events) {
  if (commands.refuse != Refusal::None) {
    events.InsertionRefused(edit, commands.refuse);
  } else if (commands.Changes()) {
    SendMessageW(edit, EM_SETSEL, commands.replaced.start, static_cast<LPARAM>(commands.replaced.end));
    // An edit of its own: the control would add a text put in at the end of
    // the typing before it to that typing's undo step.
    SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageW(edit, EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(std::wstring(commands.text).c_str()));
  }
}

// Inserts what was read over the selection, or says why it was not taken.
// The field may have changed while the text was read: what was read is
// decided again, over the field as it is now.
void FinishPaste(HWND edit, std::unique_ptr<Paste> paste, NumberFieldEvents& events) {
  RemovePropW(edit, kPasteReading);
  const Selection selection = SelectionOf(edit);
  Insert(edit,
         paste->refused != Refusal::None
             ? OnInsertion(InsertionWay::Pasted, InsertionDecision<wchar_t>{paste->refused, {}},
                           selection)
             : OnInsertion(InsertionWay::Pasted, std::wstring_view(paste->text),
                           static_cast<std::size_t>(GetWindowTextLengthW(edit)), selection),
         events);
}

// Takes a text dropped on a field: where it was dropped, beside the text
// there and never over it, by the insertion rule, as an edit that Ctrl+Z
// undoes; or refuses it whole and says why.
class FieldDropTarget final : public IDropTarget {
 public:
  FieldDropTarget(HWND edit, NumberFieldEvents& events) : edit_(edit), events_(events) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IDropTarget)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC format = TextFormat();
    takesText_ = data != nullptr && data->QueryGetData(&format) == S_OK;
    *effect = takesText_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = takesText_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }

  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
    *effect = DROPEFFECT_NONE;
    FORMATETC format = TextFormat();
    STGMEDIUM medium{};
    if (data == nullptr || FAILED(data->GetData(&format, &medium))) return S_OK;
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(medium.hGlobal))) {
      POINT place{point.x, point.y};
      ScreenToClient(edit_, &place);
      const std::size_t at =
          LOWORD(SendMessageW(edit_, EM_CHARFROMPOS, 0, MAKELPARAM(place.x, place.y)));
      const auto commands = OnInsertion(
          InsertionWay::Dropped,
          DecideInsertion(chars, GlobalSize(medium.hGlobal) / sizeof(wchar_t),
                          static_cast<std::size_t>(GetWindowTextLengthW(edit_)), 0),
          SelectionOf(edit_), at);
      if (commands.Changes()) {
        SetFocus(edit_);
        *effect = DROPEFFECT_COPY;
      }
      Insert(edit_, commands, events_);
      GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return S_OK;
  }

 private:
  static FORMATETC TextFormat() {
    return {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  }

  HWND edit_;
  NumberFieldEvents& events_;
  ULONG references_ = 1;
  bool takesText_ = false;
};

// Drops are taken once the window shows: OLE's start would cost the
// window's start a good part of its time. A timer's message comes after
// the first paint.
constexpr UINT_PTR kTakeDropsTimer = 1;

void TakeDrops(HWND edit, NumberFieldEvents& events) {
  static const bool ole = SUCCEEDED(OleInitialize(nullptr));
  if (!ole) return;
  auto* target = new FieldDropTarget(edit, events);
  RegisterDragDrop(edit, target);  // which keeps a reference while it lasts
  target->Release();
}

// Whether the field refuses the text that its input method has composed,
// and so says why.
bool RefusesComposition(HWND edit, NumberFieldEvents& events) {
  HIMC context = ImmGetContext(edit);
  if (context == nullptr) return false;
  const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  std::wstring text(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
  if (!text.empty())
    ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
  ImmReleaseContext(edit, context);
  const auto commands =
      OnInsertion(InsertionWay::Composed, std::wstring_view(text),
                  static_cast<std::size_t>(GetWindowTextLengthW(edit)), SelectionOf(edit));
  if (commands.refuse == Refusal::None) return false;
  events.InsertionRefused(edit, commands.refuse);
  return true;
}

// Whether `message` may change an edit control's text.
bool MayChangeText(UINT message) {
  switch (message) {
    case WM_CHAR:
    case WM_KEYDOWN:  // Delete
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
      return true;
    default:
      return false;
  }
}

// A text that fits the field is shown from its beginning. Wine's edit
// control keeps its sideways scroll when a long text gives way to a short
// one (select all of a long number, type 5123: the "5" stays scrolled off
// to the left), so that the field would show another number than the one
// it holds.
void ShowFromBeginningWhenItFits(HWND edit) {
  // Of a field of one line, the first character shown.
  if (SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0) == 0) return;
  if (!FitsInField(TextWidthIn(edit, WindowText(edit)), FieldRoom(edit))) return;
  // The control scrolls no further than shows the caret: to the beginning
  // for a caret there, then not at all for the caret back in its place.
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR events) {
  switch (message) {
    case WM_MOUSEMOVE:
      reinterpret_cast<NumberFieldEvents*>(events)->PointerMoved(edit, wParam, lParam);
      break;
    case WM_PASTE:
      StartPaste(edit);
      return 0;
    case WM_KEYDOWN:
      // Shift+Insert pastes too: the edit control pastes it itself, without a WM_PASTE.
      if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0) {
        StartPaste(edit);
        return 0;
      }
      break;
    case WM_IME_COMPOSITION:
      // An input method's text goes in whole or not at all: the control
      // would take its characters one by one up to its limit, cutting a
      // number short.
      if ((lParam & GCS_RESULTSTR) != 0 && RefusesComposition(edit, *reinterpret_cast<NumberFieldEvents*>(events)))
        return 0;
      break;
    case kPasteRead:
      FinishPaste(edit,
                  std::unique_ptr<Paste>(static_cast<Paste*>(reinterpret_cast<ClipboardRead*>(lParam))),
                  *reinterpret_cast<NumberFieldEvents*>(events));
      return 0;
    case WM_LBUTTONDBLCLK: {
      const Selection whole =
          DoubleClickSelection(static_cast<std::size_t>(GetWindowTextLengthW(edit)));
      SendMessageW(edit, EM_SETSEL, whole.start, static_cast<LPARAM>(whole.end));
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // A field of one line has nothing to scroll: the wheel scrolls the
      // window (wine's edit control would keep it).
      return SendMessageW(GetParent(edit), message, wParam, lParam);
    case WM_TIMER:
      if (wParam != kTakeDropsTimer) break;
      KillTimer(edit, kTakeDropsTimer);
      TakeDrops(edit, *reinterpret_cast<NumberFieldEvents*>(events));
      return 0;
    case WM_DESTROY:
      RevokeDragDrop(edit);
      break;
    case WM_NCDESTROY:
      RemovePropW(edit, kPasteReading);
      RemoveWindowSubclass(edit, FieldProc, 0);
      break;
    default:
      break;
  }
  const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
  if (MayChangeText(message)) ShowFromBeginningWhenItFits(edit);
  if (message == WM_KILLFOCUS) {
    // wParam: the window that takes the focus, none where it goes to
    // another program's. A menu of the field's own takes no focus.
    const auto taker = reinterpret_cast<HWND>(wParam);
    const bool sameWindow =
        taker != nullptr && GetAncestor(taker, GA_ROOT) == GetAncestor(edit, GA_ROOT);
    if (OnFocusOut(sameWindow ? FocusLoss::ToAnotherControl : FocusLoss::WithTheWindow)
            .showFromBeginning) {
      SendMessageW(edit, EM_SETSEL, 0, 0);
      SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    }
  }
  return result;
}

}  // namespace

void MakeNumberField(HWND edit, NumberFieldEvents* events) {
  SendMessageW(edit, EM_SETLIMITTEXT, kMaxFieldLength, 0);
  SetWindowSubclass(edit, FieldProc, 0, reinterpret_cast<DWORD_PTR>(events));
  SetTimer(edit, kTakeDropsTimer, 0, nullptr);
}

std::wstring WindowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

int FieldRoom(HWND edit) {
  RECT room{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
  return room.right - room.left;
}

int TextWidthIn(HWND edit, std::wstring_view text) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
  return GdiScreenMeasure().TextSize(font, text).cx;
}

}  // namespace dunmere
