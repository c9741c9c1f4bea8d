// A number field's behaviour on a QLineEdit: what is typed, pasted (from
// the clipboard, or from X's selection, read on a thread of its own) or
// dropped goes through the field rules (field_behaviour.h), so that the
// field holds one line of at most the longest text, says why it refused a
// text, and keeps an undo history of bounded size.
#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>
#include <thread>

#include "field_behaviour.h"

class QLineEdit;

namespace dunmere {

// The tooltip that says why a typed, pasted or dropped text was not taken.
QString RefusalTip(Refusal refused);

class NumberField : public QObject {
  Q_OBJECT

 public:
  // Guards `field`, which owns the guard.
  explicit NumberField(QLineEdit* field);
  ~NumberField() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Pastes from the clipboard or the selection, by the field's rules.
  void Paste(QClipboard::Mode mode);
  // The same from X, read off the window's thread no further than the rule
  // needs: the window answers while hundreds of megabytes come. False
  // where the window is not on X.
  bool PasteFromX(QClipboard::Mode mode);
  // Inserts `text` by the insertion rule, over the selection or, dropped,
  // at `dropPlace`; whether the field changed.
  bool Insert(InsertionWay way, const QString& text, qsizetype dropPlace = 0);
  void Refused(Refusal refused);
  void Edited(const QString& text);
  // How wide the text is, and the room the field has for it, in pixels.
  int TextWidth() const;
  int TextRoom() const;
  void ShowWholeTextOnHover();

  QLineEdit* field_;
  QString textBefore_;
  qsizetype selectedBefore_ = 0;  // the selection's length before the latest input
  qsizetype historySize_ = 0;     // the undo steps kept, one per character inserted or removed
  std::thread reader_;            // reads a paste from X, one at a time
  std::atomic<bool> stopReading_{false};
  std::optional<QClipboard::Mode> pendingPaste_;  // asked for while one is read
};

}  // namespace dunmere
