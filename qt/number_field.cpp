#include "number_field.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <utility>

#include "field_tip.h"

#if DUNMERE_X_SELECTION
#include "x_paste_reader.h"
#endif

namespace dunmere {
namespace {

std::u16string_view Utf16(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Whether the line edit takes `event` for a character typed, as Qt's own
// input control does: a character shown, a format character, a surrogate
// pair or a private one, but not with Ctrl alone (AltGr comes as Ctrl+Alt).
bool TypesText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  const QChar c = text.at(0);
  if (c.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers held = event.modifiers();
  if (held == Qt::ControlModifier || held == (Qt::ShiftModifier | Qt::ControlModifier))
    return false;
  return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
         (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

}  // namespace

QString RefusalTip(Refusal refused) { return QString::fromUtf8(RefusalMessage(refused)); }

NumberField::NumberField(QLineEdit* edit, EditField field, FieldBehaviour& behaviour, FieldTip& tip)
    : QObject(edit),
      edit_(edit),
      field_(field),
      behaviour_(behaviour),
      tip_(tip),
      textBefore_(edit->text()) {
  // Every insertion is the rule's: this bound never cuts a text.
  edit->setMaxLength(kMaxFieldLength);
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this, &NumberField::OnTextChanged);
#if DUNMERE_X_SELECTION
  if (XPasteReader::Available()) {
    reader_ = new XPasteReader(this, [this](Refusal refused, const QString& text) {
      CarryOut(behaviour_.PasteRead(field_, refused, Utf16(text), View()), text);
    });
  }
#endif
  UpdateToolTip();
}

void NumberField::Write(const QString& text) {
  edit_->setText(text);
  CarryOut(behaviour_.ProgramWrote(field_));
}

void NumberField::TakeFirstFocus() {
  CarryOut(behaviour_.FocusIn(field_, FocusReason::Start, Cut()));
}

void NumberField::Detach() {
  edit_->removeEventFilter(this);
  edit_->disconnect(this);
}

bool NumberField::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ || edit_->isReadOnly()) return false;
  // Whatever the event does to the text, a selection is replaced whole.
  selectedBefore_ = edit_->selectionLength();
  switch (event->type()) {
    case QEvent::KeyPress:
      return OnKey(*static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
      return OnInputMethod(*static_cast<QInputMethodEvent*>(event));
    case QEvent::MouseButtonRelease: {
      // The X11 selection, pasted by the middle button where the pointer is.
      const auto& mouse = *static_cast<QMouseEvent*>(event);
      if (mouse.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
        return false;
      AskPaste(PasteSource::Selection,
               static_cast<std::size_t>(edit_->cursorPositionAt(mouse.position().toPoint())));
      return true;
    }
    case QEvent::Drop:
      return OnDrop(*static_cast<QDropEvent*>(event));
    case QEvent::FocusIn:
      OnFocusIn(*static_cast<QFocusEvent*>(event));
      return false;
    case QEvent::FocusOut:
      OnFocusOut(*static_cast<QFocusEvent*>(event));
      return false;
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      CarryOut(behaviour_.DoubleClicked(field_));
      return true;
    case QEvent::ContextMenu:
      OnContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    case QEvent::Enter:
      CarryOut(behaviour_.PointerEnters(field_));
      return false;
    case QEvent::ToolTip:  // the pointer has rested for the style's delay
      CarryOut(behaviour_.PointerRests(field_, Cut()));
      return true;
    case QEvent::Leave:
      CarryOut(behaviour_.PointerLeaves(field_));
      return false;
    case QEvent::Resize:
    case QEvent::FontChange:
      UpdateToolTip();
      return false;
    default:
      return false;
  }
}

bool NumberField::OnKey(const QKeyEvent& event) {
  if (event.matches(QKeySequence::Paste)) {
    AskPaste(PasteSource::Clipboard);
    return true;
  }
  if (!TypesText(event)) return false;
  const QString text = event.text();
  return !CarryOut(behaviour_.Insert(field_, InsertionWay::Typed, Utf16(text), View()), text, true);
}

bool NumberField::OnInputMethod(QInputMethodEvent& event) {
  const QString text = event.commitString();
  if (text.isEmpty()) return false;
  // The composition ends all the same, with nothing put in where the rule refuses it.
  if (!CarryOut(behaviour_.Insert(field_, InsertionWay::Composed, Utf16(text), View()), text, true))
    event.setCommitString(QString());
  return false;
}

bool NumberField::OnDrop(QDropEvent& event) {
  // A text moved or copied within the field is the field's own.
  if (event.source() == edit_ || !event.mimeData()->hasText()) return false;
  const QString text = event.mimeData()->text();
  selectedBefore_ = 0;
  const auto place = static_cast<std::size_t>(edit_->cursorPositionAt(event.position().toPoint()));
  const FieldCommands commands =
      behaviour_.Insert(field_, InsertionWay::Dropped, Utf16(text), View(), place);
  CarryOut(commands, text);
  if (commands.replaced) {
    event.acceptProposedAction();
  } else {
    event.setDropAction(Qt::IgnoreAction);
    event.accept();
  }
  return true;
}

void NumberField::OnFocusIn(const QFocusEvent& event) {
  FocusReason reason = FocusReason::Key;
  if (takingFocusForADrop_) {
    reason = FocusReason::Drop;
  } else if (event.reason() == Qt::MouseFocusReason) {
    reason = FocusReason::Click;
  } else if (event.reason() == Qt::ActiveWindowFocusReason ||
             event.reason() == Qt::PopupFocusReason) {
    reason = FocusReason::Restored;
  }
  CarryOut(behaviour_.FocusIn(field_, reason, Cut()));
}

void NumberField::OnFocusOut(const QFocusEvent& event) {
  const FocusLoss loss = event.reason() == Qt::ActiveWindowFocusReason ? FocusLoss::WithTheWindow
                         : event.reason() == Qt::PopupFocusReason      ? FocusLoss::ToItsMenu
                                                                  : FocusLoss::ToAnotherControl;
  CarryOut(behaviour_.FocusOut(field_, loss));
}

// The field's own menu, with its Paste the field's paste. Qt connects the
// item by the slot's name in some versions, by the member function in others.
void NumberField::OnContextMenu(const QPoint& place) {
  QMenu* menu = edit_->createStandardContextMenu();
  for (QAction* item : menu->actions()) {
    if (disconnect(item, SIGNAL(triggered()), edit_, SLOT(paste())) ||
        disconnect(item, &QAction::triggered, edit_, &QLineEdit::paste)) {
      connect(item, &QAction::triggered, this, [this] { AskPaste(PasteSource::Clipboard); });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(place);
}

void NumberField::OnTextChanged(const QString& text) {
  const std::size_t steps =
      HistorySteps(Utf16(textBefore_), Utf16(text), static_cast<std::size_t>(selectedBefore_));
  textBefore_ = text;
  selectedBefore_ = 0;
  UpdateToolTip();
  CarryOut(behaviour_.TextChanged(field_, Fits(), {steps, !edit_->isUndoAvailable()}));
}

void NumberField::AskPaste(PasteSource source, std::size_t place) {
  CarryOut(behaviour_.PasteAsked(field_, source, place));
}

// From X off the window's thread; elsewhere the toolkit's clipboard at once.
void NumberField::Read(PasteSource source) {
  const FieldView view = View();
  const std::size_t selected =
      source == PasteSource::Selection ? 0 : view.selection.end - view.selection.start;
  if (reader_ != nullptr) {
#if DUNMERE_X_SELECTION
    reader_->Start(source, view.length, selected);
#endif
    return;
  }
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(
      source == PasteSource::Selection ? QClipboard::Selection : QClipboard::Clipboard);
  const QString text = data != nullptr && data->hasText() ? data->text() : QString();
  const auto decision = DecideInsertion(Utf16(text), view.length, selected);
  CarryOut(behaviour_.PasteRead(field_, decision.refused, decision.inserted, view), text);
}

bool NumberField::CarryOut(const FieldCommands& commands, QStringView text, bool pending) {
  if (commands.takeFocus) {
    takingFocusForADrop_ = true;
    edit_->setFocus(Qt::OtherFocusReason);
    takingFocusForADrop_ = false;
  }
  if (commands.newUndoStep) EndUndoStep();
  const bool toolkitInserts = pending && commands.letTheToolkitInsert;
  if (commands.replaced && !toolkitInserts) {
    const Selection replaced = *commands.replaced;
    edit_->setSelection(static_cast<int>(replaced.start),
                        static_cast<int>(replaced.end - replaced.start));
    edit_->insert(text.left(static_cast<qsizetype>(commands.taken)).toString());
  }
  if (commands.forgetUndoHistory) ForgetUndoHistory();
  if (commands.selectAll) edit_->selectAll();
  if (commands.showFromBeginning) edit_->setCursorPosition(0);
  // (scrollToBeginning: a line edit shows a text that fits from its
  // beginning itself; restAfter: it says when the pointer has rested, by
  // QEvent::ToolTip, after the style's delay for tooltips.)
  if (commands.read) Read(*commands.read);
  if (commands.tip.what == TipCommand::Do::Show) {
    const Refusal refusal = commands.tip.refusal;
    tip_.Show(edit_, refusal == Refusal::None ? edit_->text() : RefusalTip(refusal),
              commands.tip.milliseconds, [this] { CarryOut(behaviour_.TipExpired(field_)); });
  } else if (commands.tip.what == TipCommand::Do::Hide) {
    tip_.Hide();
  }
  return toolkitInserts;
}

// Qt's line edit keeps an edit apart from the typing before it only where
// the caret moved between them, as its own paste moves it: moved away and
// back, selection and all.
void NumberField::EndUndoStep() {
  const int cursor = edit_->cursorPosition();
  if (edit_->text().isEmpty()) return;
  const int start = edit_->selectionStart();
  const int length = static_cast<int>(edit_->selectedText().size());
  edit_->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
  if (length > 0) {
    edit_->setSelection(cursor == start ? start + length : start,
                        cursor == start ? -length : length);
  } else {
    edit_->setCursorPosition(cursor);
  }
}

// Setting the same text clears the history; the caret and selection stay.
void NumberField::ForgetUndoHistory() {
  const int cursor = edit_->cursorPosition();
  const int start = edit_->selectionStart();
  const int length = static_cast<int>(edit_->selectedText().size());
  edit_->setText(edit_->text());
  if (start >= 0) {
    edit_->setSelection(start == cursor ? start + length : start,
                        start == cursor ? -length : length);
  } else {
    edit_->setCursorPosition(cursor);
  }
}

FieldView NumberField::View() const {
  const auto length = static_cast<std::size_t>(edit_->text().size());
  if (!edit_->hasSelectedText()) {
    const auto caret = static_cast<std::size_t>(edit_->cursorPosition());
    return {length, {caret, caret}};
  }
  const auto start = static_cast<std::size_t>(edit_->selectionStart());
  return {length, {start, start + static_cast<std::size_t>(edit_->selectedText().size())}};
}

int NumberField::TextWidth() const { return edit_->fontMetrics().horizontalAdvance(edit_->text()); }

int NumberField::TextRoom() const {
  // The text's room as the field paints it: its contents less the two
  // pixels that a line edit keeps free on either side.
  constexpr int kMargins = 2 * 2;
  QStyleOptionFrame option;
  option.initFrom(edit_);
  option.lineWidth = edit_->hasFrame()
                         ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_)
                         : 0;
  return edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_).width() -
         kMargins;
}

bool NumberField::Cut() const { return !edit_->toolTip().isEmpty(); }

bool NumberField::Fits() const {
  return TextFits(static_cast<std::size_t>(edit_->text().size()), TextRoom(),
                  [this] { return TextWidth(); });
}

// A number wider than the field is its tooltip too, for the accessibility
// tools that read one; the field's tips show it (Cut).
void NumberField::UpdateToolTip() {
  const QString tip = WholeTextTip(static_cast<std::size_t>(edit_->text().size()), TextRoom(),
                                   [this] { return std::pair(edit_->text(), TextWidth()); });
  if (tip != edit_->toolTip()) edit_->setToolTip(tip);
}

}  // namespace dunmere
