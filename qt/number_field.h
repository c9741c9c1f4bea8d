// A number field on a QLineEdit: turns the line edit's events into the
// field behaviour's (field_behaviour.h) and carries out what it answers,
// in one place (CarryOut), with the line edit's own means.
#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>

#include "field_behaviour.h"

class QDropEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

namespace dunmere {

class FieldTip;
class XPasteReader;

// The tooltip that says why a typed, pasted or dropped text was not taken.
QString RefusalTip(Refusal refused);

class NumberField : public QObject {
  Q_OBJECT

 public:
  // Makes `edit`, which owns this, the window's field `field`, whose
  // behaviour is `behaviour`'s and whose tips `tip` shows.
  NumberField(QLineEdit* edit, EditField field, FieldBehaviour& behaviour, FieldTip& tip);

  // The program writes the field's text.
  void Write(const QString& text);
  // The field is the window's first focus.
  void TakeFirstFocus();
  // Lets go of the line edit before it goes: the events of its end (the
  // focus leaving a widget in destruction) reach no rule.
  void Detach();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OnKey(const QKeyEvent& event);
  bool OnInputMethod(QInputMethodEvent& event);
  bool OnDrop(QDropEvent& event);
  void OnFocusIn(const QFocusEvent& event);
  void OnFocusOut(const QFocusEvent& event);
  void OnContextMenu(const QPoint& place);
  void OnTextChanged(const QString& text);
  void AskPaste(PasteSource source, std::size_t place = 0);
  void Read(PasteSource source);

  // Carries out the behaviour's answer to an event. `text` is the text that
  // the event brought; `pending`, whether the line edit is still to handle
  // the event itself. Answers whether it may (it inserts as the rule says).
  bool CarryOut(const FieldCommands& commands, QStringView text = {}, bool pending = false);
  void EndUndoStep();
  void ForgetUndoHistory();

  FieldView View() const;
  // Whether the text is wider than the field, and so shows whole as a tip.
  bool Cut() const;
  bool Fits() const;
  int TextWidth() const;
  int TextRoom() const;
  void UpdateToolTip();

  QLineEdit* edit_;
  EditField field_;
  FieldBehaviour& behaviour_;
  FieldTip& tip_;
  XPasteReader* reader_ = nullptr;  // where the window is on X
  QString textBefore_;              // the text before the latest change
  qsizetype selectedBefore_ = 0;    // the selection's length before the latest input
  bool takingFocusForADrop_ = false;
};

}  // namespace dunmere
