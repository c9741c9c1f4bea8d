/*
 * A worker thread reads the X selection and queues its results to the window's thread. Start
 * launches that thread or, while one is unjoined, parks the request; Read feeds each part to the
 * decider, posts one decision and then Finished, which joins the thread and launches the parked
 * request. The worker uses no member but stop_, so the others need no lock.
 */
#include "x_paste_reader.h"

#include <QGuiApplication>
#include <QStringDecoder>
#include <chrono>
#include <string>
#include <utility>

#include "posix/display_start.h"
#include "posix/x_selection.h"

namespace dunmere {

XPasteReader::XPasteReader(QObject* parent, Decided decided)
    : QObject(parent), decided_(std::move(decided)) {}

XPasteReader::~XPasteReader() {
  // Raised before the join, because the thread uses stop_ until its read returns, and destroying a
  // joinable std::thread would terminate the program.
  stop_ = true;
  if (reader_.joinable()) reader_.join();
}

bool XPasteReader::Available() {
  return QGuiApplication::platformName() == QLatin1String("xcb") &&
         display_start::NamedDisplayServer().x11;
}

void XPasteReader::Start(PasteSource source, std::size_t length, std::size_t selected) {
  const Request request{source, length, selected};
  if (reader_.joinable()) {
    // A newer request replaces the parked one: with A running, B and then C asked for, only A and
    // C are read.
    waiting_ = request;
    return;
  }
  reader_ = std::thread([this, request] { Read(request); });
}

// On the reader's thread: the text fed to the rule as it comes, and the
// decision handed to the window's thread as soon as it is made.
void XPasteReader::Read(Request request) {
  InsertionDecider decider(request.length, request.selected);
  // Keeps its state between parts, so a character whose bytes are split over two parts still
  // decodes whole.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString kept;  // no more than the field could take
  bool decided = false;
  const auto decide = [&](bool read) {
    // Only the first call posts; the one after the read does nothing if a part has already
    // decided.
    if (std::exchange(decided, true)) return;
    const Refusal refused = read ? decider.Refused() : Refusal::None;
    kept.truncate(read ? static_cast<qsizetype>(decider.Inserted()) : 0);
    QMetaObject::invokeMethod(
        this, [this, refused, text = std::move(kept)] { decided_(refused, text); },
        Qt::QueuedConnection);
  };
  const auto part = [&](std::string_view bytes) {
    const QString text =
        utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    kept += QStringView(text).left(kMaxFieldLength + 1 - kept.size());
    const bool more = decider.Feed(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    if (!more) decide(true);
    return more;
  };
  const std::string display(display_start::NamedDisplayServer().value);
  const auto which = request.source == PasteSource::Selection ? x_selection::Which::Primary
                                                              : x_selection::Which::Clipboard;
  const auto outcome =
      x_selection::Read(display.c_str(), which, part, std::chrono::seconds(5), stop_);
  decide(outcome == x_selection::Outcome::Read);
  // Queued after the decision, so the window's thread hears the decision first.
  QMetaObject::invokeMethod(
      this, [this] { Finished(); }, Qt::QueuedConnection);
}

void XPasteReader::Finished() {
  // Must come before the assignment below: assigning to a std::thread that is still joinable
  // terminates the program.
  reader_.join();
  if (const auto request = std::exchange(waiting_, std::nullopt))
    reader_ = std::thread([this, request = *request] { Read(request); });
}

}  // namespace dunmere
