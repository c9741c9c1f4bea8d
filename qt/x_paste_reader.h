// A paste's text read from X off the window's thread, in parts, no further
// than the insertion rule needs: the window answers while hundreds of
// megabytes come, and the rule's decision shows as soon as it is made.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <thread>

#include "field_behaviour.h"

namespace dunmere {

class XPasteReader : public QObject {
  Q_OBJECT

 public:
  // Hears, on the window's thread, why the text read is refused, or as
  // much of it as the field could take (nothing where no text came).
  using Decided = std::function<void(Refusal refused, const QString& text)>;
  XPasteReader(QObject* parent, Decided decided);
  ~XPasteReader() override;

  // Whether the window is on X, where this reads.
  static bool Available();

  // Reads `source` for an insertion over `selected` of a field's `length`
  // characters. Once decided, the rest of the text is read all the same and
  // dropped, so that its owner ends the transfer in order; a read started
  // meanwhile begins after it.
  void Start(PasteSource source, std::size_t length, std::size_t selected);

 private:
  struct Request {
    PasteSource source;
    std::size_t length, selected;
  };
  void Read(Request request);
  void Finished();

  Decided decided_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::optional<Request> waiting_;
};

}  // namespace dunmere
