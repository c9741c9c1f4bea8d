#include "edit_field_guard.h"

#include <QLineEdit>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <functional>
#include <utility>

namespace dunmere {
namespace {

// The undo history of a line edit keeps a step for every character typed,
// pasted or removed. Past this many, it is dropped, which still leaves at
// least one paste-over of the longest text to undo.
constexpr qsizetype kHistoryBudget = 4 * kMaxFieldLength;

// Refuses a change that would make the text too long. The field then undoes
// the change itself, so the text stays as it was: never a number cut short.
class LengthLimit : public QValidator {
 public:
  LengthLimit(QObject* parent, std::function<void()> refused)
      : QValidator(parent), refused_(std::move(refused)) {}

  State validate(QString& input, int& cursor) const override {
    // A text copied from a line of a document often brings its line break
    // along: line breaks at the end of what was pasted (just before the
    // caret, where no key can put one) are dropped. Any other stays, and
    // makes the text no number.
    while (cursor > 0 && input[cursor - 1] == u'\n') {
      const int length = cursor > 1 && input[cursor - 2] == u'\r' ? 2 : 1;
      input.remove(cursor - length, length);
      cursor -= length;
    }
    if (input.size() <= kMaxFieldLength) return Acceptable;
    refused_();
    return Invalid;
  }

 private:
  std::function<void()> refused_;
};

}  // namespace

QString FieldTooLongMessage() {
  return QStringLiteral("Not taken: a field holds at most %1 characters.").arg(kMaxFieldLength);
}

EditFieldGuard::EditFieldGuard(QLineEdit* field)
    : QObject(field), field_(field), lengthBefore_(field->text().size()) {
  // One more than the limit: the field cuts a huge paste down to that at
  // once, cheaply, and the validator then refuses it as too long.
  field->setMaxLength(kMaxFieldLength + 1);
  field->setValidator(new LengthLimit(this, [this] { Refused(); }));
  connect(field, &QLineEdit::textEdited, this, &EditFieldGuard::Edited);
  // A text set by the program clears the history; a user's edit keeps it.
  connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (field_->isUndoAvailable()) return;
    historySize_ = 0;
    lengthBefore_ = text.size();
  });
}

void EditFieldGuard::Refused() {
  // Shown once the refused change has been undone.
  QTimer::singleShot(0, field_, [field = field_] {
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), FieldTooLongMessage(),
                       field);
  });
}

void EditFieldGuard::Edited(const QString& text) {
  // A change of n characters over m adds at most n + m steps.
  historySize_ += lengthBefore_ + text.size();
  lengthBefore_ = text.size();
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
