#include "number_field.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringDecoder>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#if DUNMERE_X_SELECTION
#include "posix/display_start.h"
#include "posix/x_selection.h"
#endif

namespace dunmere {
namespace {

// Qt's own: a line edit's undo history keeps a step for every character
// typed, pasted or removed, without bound. Past this many, it is dropped,
// which still leaves at least one paste-over of the longest text to undo.
constexpr qsizetype kHistoryBudget = 4 * kMaxFieldLength;

// What the field inserts itself (a typed character, an input method's
// text, a text dragged within the field) holds no line break or NUL; past
// the longest text, it is refused. The field then undoes the change
// itself, so the text stays as it was: never a number cut short.
class LengthLimit : public QValidator {
 public:
  LengthLimit(QObject* parent, std::function<void()> refused)
      : QValidator(parent), refused_(std::move(refused)) {}

  State validate(QString& input, int&) const override {
    if (WithinTheLongestText(static_cast<std::size_t>(input.size()))) return Acceptable;
    refused_();
    return Invalid;
  }

 private:
  std::function<void()> refused_;
};

// A tip below the field, kTipGap pixels under its left edge, where the
// other windows put it. Qt takes the point it is given for the pointer's
// and puts its tip a cursor's height lower: the tip is moved back to it.
void ShowTip(QLineEdit* field, const QString& text) {
  const QPoint place =
      field->mapToGlobal(QPoint(0, field->height() + PlaceTip(TipCause::Focus).gap));
  QToolTip::showText(place, text, field, {}, kTipMilliseconds);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->inherits("QTipLabel") && window->isVisible()) window->move(place);
  }
}

// Ends the field's undo step here: Qt's line edit keeps an edit apart from
// the typing before it only where the caret moved between them, as its own
// paste moves it. Moved away and back, selection and all.
void EndUndoStep(QLineEdit* field) {
  const int cursor = field->cursorPosition();
  if (field->text().isEmpty()) return;
  const int start = field->selectionStart();
  const int length = static_cast<int>(field->selectedText().size());
  field->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
  if (length > 0) {
    field->setSelection(cursor == start ? start + length : start,
                        cursor == start ? -length : length);
  } else {
    field->setCursorPosition(cursor);
  }
}

}  // namespace

QString RefusalTip(Refusal refused) { return QString::fromUtf8(RefusalMessage(refused)); }

NumberField::NumberField(QLineEdit* field)
    : QObject(field), field_(field), textBefore_(field->text()) {
  // Room for one character past the longest text: a longer text that the
  // field inserts itself is cut to this at once, cheaply, and the validator
  // then refuses it whole, where the field's own bound would cut it short
  // without a word. Pastes and drops do not come this way (Insert).
  field->setMaxLength(kMaxFieldLength + 1);
  field->setValidator(new LengthLimit(this, [this] { Refused(Refusal::TooLong); }));
  field->installEventFilter(this);
  connect(field, &QLineEdit::textEdited, this, &NumberField::Edited);
  // A text set by the program clears the history; a user's edit keeps it.
  connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (OnTextChanged(!field_->isUndoAvailable()).hideTip && QToolTip::isVisible())
      QToolTip::hideText();
    ShowWholeTextOnHover();
    if (field_->isUndoAvailable()) return;
    historySize_ = 0;
    textBefore_ = text;
  });
  ShowWholeTextOnHover();
}

int NumberField::TextWidth() const {
  return field_->fontMetrics().horizontalAdvance(field_->text());
}

int NumberField::TextRoom() const {
  // The text's room as the field paints it: its contents less the two
  // pixels that a line edit keeps free on either side.
  constexpr int kMargins = 2 * 2;
  QStyleOptionFrame option;
  option.initFrom(field_);
  option.lineWidth = field_->hasFrame() ? field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field_)
                                        : 0;
  const QRect contents =
      field_->style()->subElementRect(QStyle::SE_LineEditContents, &option, field_);
  return contents.width() - kMargins;
}

// A number wider than the field is the field's tooltip, for the pointer,
// and shown when the field takes the focus.
void NumberField::ShowWholeTextOnHover() {
  const QString tip = WholeTextTip(static_cast<std::size_t>(field_->text().size()), TextRoom(),
                                   [this] { return std::pair(field_->text(), TextWidth()); });
  if (tip != field_->toolTip()) field_->setToolTip(tip);
}

bool NumberField::eventFilter(QObject* watched, QEvent* event) {
  if (watched != field_ || field_->isReadOnly()) return false;
  // Whatever the event does to the text, a selection is replaced whole.
  selectedBefore_ = field_->selectionLength();
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
      Paste(QClipboard::Clipboard);
      return true;
    case QEvent::MouseButtonRelease:
      // The X11 selection, pasted by the middle button where the caret went.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
          !QGuiApplication::clipboard()->supportsSelection())
        return false;
      field_->deselect();
      Paste(QClipboard::Selection);
      return true;
    case QEvent::Drop: {
      // A text from elsewhere goes in where it is dropped, by the rule. A
      // text moved or copied within the field is the field's own.
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->source() == field_ || !drop->mimeData()->hasText()) return false;
      const QString text = drop->mimeData()->text();
      selectedBefore_ = 0;
      if (Insert(InsertionWay::Dropped, text,
                 field_->cursorPositionAt(drop->position().toPoint()))) {
        drop->acceptProposedAction();
      } else {
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
      }
      return true;
    }
    case QEvent::Resize:
    case QEvent::FontChange:
      ShowWholeTextOnHover();
      return false;
    case QEvent::FocusIn:
      // Shown once the focus has moved, which would hide it at once.
      if (OnFocusIn(static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason
                        ? FocusReason::Click
                        : FocusReason::Key)
              .showWholeTextTip &&
          !field_->toolTip().isEmpty()) {
        QTimer::singleShot(0, field_, [field = field_] {
          if (field->hasFocus()) ShowTip(field, field->toolTip());
        });
      }
      return false;
    case QEvent::FocusOut: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      const FocusLoss loss = reason == Qt::ActiveWindowFocusReason ? FocusLoss::WithTheWindow
                             : reason == Qt::PopupFocusReason      ? FocusLoss::ToItsMenu
                                                                   : FocusLoss::ToAnotherControl;
      if (OnFocusOut(loss).showFromBeginning) field_->setCursorPosition(0);
      return false;
    }
    case QEvent::MouseButtonDblClick: {
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      const Selection whole = DoubleClickSelection(static_cast<std::size_t>(field_->text().size()));
      field_->setSelection(static_cast<int>(whole.start),
                           static_cast<int>(whole.end - whole.start));
      return true;
    }
    case QEvent::ContextMenu: {
      // The field's own menu, with its Paste taking the same way. Qt
      // connects the item by the slot's name in some versions, by the
      // member function in others.
      QMenu* menu = field_->createStandardContextMenu();
      for (QAction* item : menu->actions()) {
        if (disconnect(item, SIGNAL(triggered()), field_, SLOT(paste())) ||
            disconnect(item, &QAction::triggered, field_, &QLineEdit::paste)) {
          connect(item, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
        }
      }
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    default:
      return false;
  }
}

NumberField::~NumberField() {
  stopReading_ = true;
  if (reader_.joinable()) reader_.join();
}

void NumberField::Paste(QClipboard::Mode mode) {
  if (PasteFromX(mode)) return;
  selectedBefore_ = field_->selectionLength();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
  if (data == nullptr || !data->hasText()) return;
  Insert(InsertionWay::Pasted, data->text());
}

bool NumberField::PasteFromX(QClipboard::Mode mode) {
#if DUNMERE_X_SELECTION
  const display_start::NamedServer server = display_start::NamedDisplayServer();
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !server.x11) return false;
  if (reader_.joinable()) {
    // One at a time: this one once the one before has been read.
    pendingPaste_ = mode;
    return true;
  }
  const auto which =
      mode == QClipboard::Selection ? x_selection::Which::Primary : x_selection::Which::Clipboard;
  const auto length = static_cast<std::size_t>(field_->text().size());
  const auto selected = static_cast<std::size_t>(field_->selectedText().size());
  reader_ = std::thread([this, display = std::string(server.value), which, length, selected] {
    InsertionDecider decider(length, selected);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString kept;  // no more than the field could take
    bool decided = false;
    // Taken or refused on the window's thread, over the field as it is
    // then, as soon as the rule has decided: the rest may still be read.
    const auto decide = [&](bool read) {
      if (std::exchange(decided, true)) return;
      const Refusal refused = read ? decider.Refused() : Refusal::None;
      kept.truncate(read ? static_cast<qsizetype>(decider.Inserted()) : 0);
      QMetaObject::invokeMethod(
          this,
          [this, refused, text = std::move(kept)] {
            if (refused != Refusal::None) {
              Refused(refused);
            } else {
              selectedBefore_ = field_->selectionLength();
              Insert(InsertionWay::Pasted, text);
            }
          },
          Qt::QueuedConnection);
    };
    const auto outcome = x_selection::Read(
        display.c_str(), which,
        [&](std::string_view bytes) {
          const QString part =
              utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
          kept += QStringView(part).left(kMaxFieldLength + 1 - kept.size());
          const bool more =
              decider.Feed(std::u16string_view(reinterpret_cast<const char16_t*>(part.utf16()),
                                               static_cast<std::size_t>(part.size())));
          if (!more) decide(true);
          return more;
        },
        std::chrono::seconds(5), stopReading_);
    decide(outcome == x_selection::Outcome::Read);
    // Done reading: a paste asked for meanwhile goes ahead.
    QMetaObject::invokeMethod(
        this,
        [this] {
          reader_.join();
          if (const auto mode = std::exchange(pendingPaste_, std::nullopt)) Paste(*mode);
        },
        Qt::QueuedConnection);
  });
  return true;
#else
  (void)mode;
  return false;
#endif
}

bool NumberField::Insert(InsertionWay way, const QString& text, qsizetype dropPlace) {
  const auto start = static_cast<std::size_t>(field_->hasSelectedText() ? field_->selectionStart()
                                                                        : field_->cursorPosition());
  const auto commands =
      OnInsertion(way,
                  std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                      static_cast<std::size_t>(text.size())),
                  static_cast<std::size_t>(field_->text().size()),
                  Selection{start, start + static_cast<std::size_t>(field_->selectedText().size())},
                  static_cast<std::size_t>(dropPlace));
  if (commands.refuse != Refusal::None) {
    Refused(commands.refuse);
    return false;
  }
  if (!commands.Changes()) return false;
  // An edit of its own, which one Ctrl+Z takes back.
  EndUndoStep(field_);
  const auto replaced = static_cast<int>(commands.replaced.end - commands.replaced.start);
  field_->setSelection(static_cast<int>(commands.replaced.start), replaced);
  if (replaced == 0) field_->setCursorPosition(static_cast<int>(commands.replaced.start));
  field_->insert(text.left(static_cast<qsizetype>(commands.text.size())));
  EndUndoStep(field_);
  return true;
}

void NumberField::Refused(Refusal refused) {
  // Shown once a refused change has been undone.
  QTimer::singleShot(0, field_, [field = field_, refused] { ShowTip(field, RefusalTip(refused)); });
}

void NumberField::Edited(const QString& text) {
  // The history keeps a step for each character removed and each inserted.
  // At least those between the prefix and the suffix that the texts before
  // and after share were removed, and at least the selection, which a text
  // typed or pasted over it replaces even where it is the same.
  const QStringView before(textBefore_), after(text);
  const qsizetype shortest = std::min(before.size(), after.size());
  const qsizetype prefix =
      std::mismatch(before.begin(), before.begin() + shortest, after.begin()).first -
      before.begin();
  const qsizetype suffix =
      std::mismatch(before.rbegin(), before.rbegin() + (shortest - prefix), after.rbegin()).first -
      before.rbegin();
  const qsizetype removed = std::max(textBefore_.size() - prefix - suffix, selectedBefore_);
  const qsizetype inserted = removed + text.size() - textBefore_.size();
  historySize_ += removed + inserted;
  textBefore_ = text;
  selectedBefore_ = 0;
  if (historySize_ <= kHistoryBudget) return;
  // Setting the same text clears the history; the caret and selection stay.
  const int cursor = field_->cursorPosition();
  const int selectionStart = field_->selectionStart();
  const int selectionLength = static_cast<int>(field_->selectedText().size());
  field_->setText(text);
  if (selectionStart >= 0) {
    field_->setSelection(
        selectionStart == cursor ? selectionStart + selectionLength : selectionStart,
        selectionStart == cursor ? -selectionLength : selectionLength);
  } else {
    field_->setCursorPosition(cursor);
  }
  historySize_ = 0;
}

}  // namespace dunmere
