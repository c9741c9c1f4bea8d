// Keeps an edit field within fixed bounds whatever is typed or pasted: a
// longest text, and an undo history of bounded size.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace dunmere {

// The most characters a field holds. Longer than any number that the
// conversions can tell apart from its neighbours, and short enough that
// the field answers every keystroke at once.
inline constexpr int kMaxFieldLength = 32767;

// The tooltip that says why a typed or pasted text was not taken.
QString FieldTooLongMessage();

class EditFieldGuard : public QObject {
  Q_OBJECT

 public:
  // Guards `field`, which owns the guard.
  explicit EditFieldGuard(QLineEdit* field);

 private:
  void Refused();
  void Edited(const QString& text);

  QLineEdit* field_;
  qsizetype lengthBefore_;
  qsizetype historySize_ = 0;  // an upper estimate of the undo steps kept, in characters
};

}  // namespace dunmere
