#include "number_field.h"

#include <commctrl.h>
#include <imm.h>
#include <ole2.h>

#include <memory>

#include "field_tip.h"
#include "screen_measure.h"
#include "windows/clipboard_text.h"
#include "windows/utf16.h"

namespace dunmere {
namespace {

// Posted to a field with the clipboard's text, read by a thread of its own.
constexpr UINT kPasteRead = WM_APP + 2;

// A field: which of the window's it is, and what its messages have told.
struct NumberField {
  HWND edit;
  EditField field;
  NumberFieldWindow window;
  FocusReason nextFocus = FocusReason::Key;  // how the focus comes, when it comes
  bool pointerOn = false;
};

// A field's window property: its NumberField.
constexpr wchar_t kNumberField[] = L"Dunmere.NumberField";

NumberField* Of(HWND edit) { return static_cast<NumberField*>(GetPropW(edit, kNumberField)); }

// A paste as read: the insertion rule's decision, made as the text was
// read, reading no further than the decision needs.
struct Paste : ClipboardRead {
  Refusal refused = Refusal::None;
  std::wstring text;  // what goes in, when it is taken
};

FieldView View(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<std::size_t>(GetWindowTextLengthW(edit)), {start, end}};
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

// The field's whole text where the whole-text rule shows it, else empty.
std::wstring WholeText(HWND edit) {
  return WholeTextTip(static_cast<std::size_t>(GetWindowTextLengthW(edit)), FieldRoom(edit),
                      [edit] {
                        std::wstring text = WindowText(edit);
                        const int width = TextWidthIn(edit, text);
                        return std::pair(std::move(text), width);
                      });
}
bool Cut(HWND edit) { return !WholeText(edit).empty(); }

void CarryOut(NumberField& field, const FieldCommands& commands);
bool CarryOut(NumberField& field, const FieldCommands& commands, std::wstring_view text,
              bool pending);

// The clipboard's text, read apart; the field hears of it as kPasteRead.
void ReadPaste(HWND edit) {
  const FieldView view = View(edit);
  const bool reading = ReadClipboardTextApart(
      edit, kPasteRead,
      [length = view.length, selected = view.selection.end - view.selection.start](
          const wchar_t* chars, std::size_t capacity) {
        auto paste = std::make_unique<Paste>();
        if (chars != nullptr) {
          const auto decision = DecideInsertion(chars, capacity, length, selected);
          paste->refused = decision.refused;
          paste->text.assign(decision.inserted);
        }
        return std::unique_ptr<ClipboardRead>(std::move(paste));
      });
  // Without a thread to read it, the paste ends with nothing read.
  if (!reading) PostMessageW(edit, kPasteRead, 0, reinterpret_cast<LPARAM>(new Paste));
}

// A text that fits the field is shown from its beginning. Wine's edit
// control keeps its sideways scroll when a long text gives way to a short
// one (select all of a long number, type 5123: the "5" stays scrolled off
// to the left). It scrolls no further than shows the caret: to the
// beginning for a caret there, then not at all for the caret back in place.
void ScrollToBeginning(HWND edit) {
  if (SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0) == 0)
    return;  // of one line, the first character shown
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void ShowTip(NumberField& field, const TipCommand& tip) {
  switch (tip.what) {
    case TipCommand::Do::Show:
      // (For as long as the desktop shows a tooltip.)
      field.window.tip.Show(
          field.edit,
          tip.refusal == Refusal::None ? WindowText(field.edit)
                                       : Widen(RefusalMessage(tip.refusal)),
          [&field] { CarryOut(field, field.window.behaviour.TipExpired(field.field)); });
      break;
    case TipCommand::Do::Hide:
      field.window.tip.Hide();
      break;
    case TipCommand::Do::Keep:
      break;
  }
}

// Carries out the behaviour's answer to an event. `text` is the text that
// the event brought; `pending`, whether the control is still to handle the
// event itself. Answers whether it may (it inserts as the rule says).
bool CarryOut(NumberField& field, const FieldCommands& commands, std::wstring_view text,
              bool pending) {
  HWND edit = field.edit;
  if (commands.takeFocus) GiveFocus(edit, FocusReason::Drop);
  // An edit of its own: the control keeps one step of undo, and would add
  // a text put in at the end of the typing before it to that typing's.
  if (commands.newUndoStep) SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
  const bool controlInserts = pending && commands.letTheToolkitInsert;
  if (commands.replaced && !controlInserts) {
    SendMessageW(edit, EM_SETSEL, commands.replaced->start,
                 static_cast<LPARAM>(commands.replaced->end));
    SendMessageW(edit, EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(std::wstring(text.substr(0, commands.taken)).c_str()));
  }
  if (commands.forgetUndoHistory) SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
  if (commands.selectAll) SendMessageW(edit, EM_SETSEL, 0, -1);
  if (commands.showFromBeginning) {
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  }
  if (commands.scrollToBeginning) ScrollToBeginning(edit);
  if (commands.read) ReadPaste(edit);  // (the clipboard: Windows has no other selection)
  if (commands.restAfter) {
    // As long as a tooltip waits for the pointer to rest.
    TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, edit, GetDoubleClickTime()};
    TrackMouseEvent(&track);
  }
  ShowTip(field, commands.tip);
  return controlInserts;
}

void CarryOut(NumberField& field, const FieldCommands& commands) {
  CarryOut(field, commands, {}, false);
}

// Takes a text dropped on a field: by the rule, where it was dropped.
class FieldDropTarget final : public IDropTarget {
 public:
  explicit FieldDropTarget(NumberField& field) : field_(field) {}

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
      HWND edit = field_.edit;
      POINT place{point.x, point.y};
      ScreenToClient(edit, &place);
      const std::size_t at =
          LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(place.x, place.y)));
      const FieldView view = View(edit);
      const auto decision =
          DecideInsertion(chars, GlobalSize(medium.hGlobal) / sizeof(wchar_t), view.length, 0);
      const FieldCommands commands = field_.window.behaviour.Insert(
          field_.field, InsertionWay::Dropped,
          {decision.refused, decision.inserted.size(), decision.inserted.size()}, view, at);
      if (commands.replaced) *effect = DROPEFFECT_COPY;
      CarryOut(field_, commands, decision.inserted, false);
      GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return S_OK;
  }

 private:
  static FORMATETC TextFormat() {
    return {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  }

  NumberField& field_;
  ULONG references_ = 1;
  bool takesText_ = false;
};

// Drops are taken once the window shows: OLE's start would cost the
// window's start a good part of its time. A timer's message comes after
// the first paint.
constexpr UINT_PTR kTakeDropsTimer = 1;

void TakeDrops(NumberField& field) {
  static const bool ole = SUCCEEDED(OleInitialize(nullptr));
  if (!ole) return;
  auto* target = new FieldDropTarget(field);
  RegisterDragDrop(field.edit, target);  // which keeps a reference while it lasts
  target->Release();
}

// The text that the field's input method has composed.
std::wstring ComposedText(HWND edit) {
  HIMC context = ImmGetContext(edit);
  if (context == nullptr) return {};
  const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  std::wstring text(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
  if (!text.empty())
    ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
  ImmReleaseContext(edit, context);
  return text;
}

// An insertion the control is about to make of `text`: whether it may.
bool ControlMayInsert(NumberField& field, InsertionWay way, std::wstring_view text) {
  return CarryOut(field, field.window.behaviour.Insert(field.field, way, text, View(field.edit)),
                  text, true);
}

// The focus taken (wParam of WM_SETFOCUS: the window that had it) or lost
// (of WM_KILLFOCUS: the window that takes it, none where it goes to another
// program's; a menu of the field's own takes no focus).
void FocusChanged(NumberField& field, UINT message, WPARAM wParam) {
  FieldBehaviour& behaviour = field.window.behaviour;
  if (message == WM_SETFOCUS) {
    const FocusReason reason = std::exchange(field.nextFocus, FocusReason::Key);
    CarryOut(field, behaviour.FocusIn(field.field, reason, Cut(field.edit)));
    return;
  }
  const auto taker = reinterpret_cast<HWND>(wParam);
  const bool sameWindow =
      taker != nullptr && GetAncestor(taker, GA_ROOT) == GetAncestor(field.edit, GA_ROOT);
  CarryOut(field, behaviour.FocusOut(field.field, sameWindow ? FocusLoss::ToAnotherControl
                                                             : FocusLoss::WithTheWindow));
}

// The pointer's messages; false where the control handles the message too.
bool PointerMessage(NumberField& field, UINT message) {
  FieldBehaviour& behaviour = field.window.behaviour;
  switch (message) {
    case WM_MOUSEMOVE:
      if (!std::exchange(field.pointerOn, true))
        CarryOut(field, behaviour.PointerEnters(field.field));
      return false;
    case WM_MOUSEHOVER:
      CarryOut(field, behaviour.PointerRests(field.field, Cut(field.edit)));
      return true;
    case WM_MOUSELEAVE:
      field.pointerOn = false;
      CarryOut(field, behaviour.PointerLeaves(field.field));
      return true;
    case WM_LBUTTONDBLCLK:
      CarryOut(field, behaviour.DoubleClicked(field.field));
      return true;
    default:
      return false;
  }
}

// The messages that bring a text: whether the control is to handle it too.
bool TextMessage(NumberField& field, UINT message, WPARAM wParam, LPARAM lParam) {
  FieldBehaviour& behaviour = field.window.behaviour;
  switch (message) {
    case WM_CHAR: {
      // A character typed (not a control character of a key: Backspace, Ctrl+V).
      const auto c = static_cast<wchar_t>(wParam);
      return c < L' ' || c == 0x7F ||
             ControlMayInsert(field, InsertionWay::Typed, std::wstring_view(&c, 1));
    }
    case WM_KEYDOWN:
      // Shift+Insert pastes too: the edit control pastes it itself, without a WM_PASTE.
      if (wParam != VK_INSERT || GetKeyState(VK_SHIFT) >= 0) return true;
      [[fallthrough]];
    case WM_PASTE:
      CarryOut(field, behaviour.PasteAsked(field.field, PasteSource::Clipboard));
      return false;
    case WM_IME_COMPOSITION:
      // An input method's text goes in whole or not at all: the control
      // would take its characters one by one up to its limit.
      return (lParam & GCS_RESULTSTR) == 0 ||
             ControlMayInsert(field, InsertionWay::Composed, ComposedText(field.edit));
    case kPasteRead: {
      const std::unique_ptr<Paste> paste(
          static_cast<Paste*>(reinterpret_cast<ClipboardRead*>(lParam)));
      CarryOut(field,
               behaviour.PasteRead(field.field, paste->refused, std::wstring_view(paste->text),
                                   View(field.edit)),
               paste->text, false);
      return false;
    }
    default:
      return true;
  }
}

LRESULT CALLBACK FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
  NumberField& field = *reinterpret_cast<NumberField*>(data);
  if (PointerMessage(field, message) || !TextMessage(field, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      // The control takes the focus as it handles the click.
      field.nextFocus = FocusReason::Click;
      break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // A field of one line has nothing to scroll: the wheel scrolls the
      // window (wine's edit control would keep it).
      return SendMessageW(GetParent(edit), message, wParam, lParam);
    case WM_TIMER:
      if (wParam != kTakeDropsTimer) break;
      KillTimer(edit, kTakeDropsTimer);
      TakeDrops(field);
      return 0;
    case WM_DESTROY:
      RevokeDragDrop(edit);
      break;
    case WM_NCDESTROY: {
      RemoveWindowSubclass(edit, FieldProc, 0);
      RemovePropW(edit, kNumberField);
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      delete &field;
      return result;
    }
    default:
      break;
  }
  const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
  if (message == WM_LBUTTONDOWN) field.nextFocus = FocusReason::Key;
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) FocusChanged(field, message, wParam);
  return result;
}

}  // namespace

void MakeNumberField(HWND edit, EditField which, NumberFieldWindow window) {
  // Every insertion is the rule's: this bound never cuts a text.
  SendMessageW(edit, EM_SETLIMITTEXT, kMaxFieldLength, 0);
  auto* field = new NumberField{edit, which, window};
  SetPropW(edit, kNumberField, field);
  SetWindowSubclass(edit, FieldProc, 0, reinterpret_cast<DWORD_PTR>(field));
  SetTimer(edit, kTakeDropsTimer, 0, nullptr);
}

void GiveFocus(HWND edit, FocusReason reason) {
  if (NumberField* field = Of(edit)) field->nextFocus = reason;
  SetFocus(edit);
  if (NumberField* field = Of(edit)) field->nextFocus = FocusReason::Key;
}

void TakeFirstFocus(HWND edit) {
  NumberField& field = *Of(edit);
  CarryOut(field, field.window.behaviour.FocusIn(field.field, FocusReason::Start, Cut(edit)));
}

void TextWritten(HWND edit) {
  NumberField& field = *Of(edit);
  CarryOut(field, field.window.behaviour.ProgramWrote(field.field));
}

void TextChanged(HWND edit) {
  NumberField* field = Of(edit);
  if (field == nullptr) return;
  const bool fits = TextFits(static_cast<std::size_t>(GetWindowTextLengthW(edit)), FieldRoom(edit),
                             [edit] { return TextWidthIn(edit, WindowText(edit)); });
  CarryOut(*field, field->window.behaviour.TextChanged(field->field, fits));
}

std::wstring WindowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace dunmere
