// The memory that conversions by clicks on "mm => mil" leave behind,
// against its peer: a bare Qt window with a line edit and a push button
// whose click writes a result. Each click writes a result other than the
// last (the input changes after each). The clicks are real X input (xdotool), 1000 at a time, each
// batch waited for until the window has handled every click of it; the heap
// in use and the resident memory are read after 20,000 clicks and after
// 120,000. Between the two, neither window should grow. Run under a real X
// server:
//   tools/with-xvfb.sh build/bin/click_memory [CLICKS]
// With --window dunmere or --window peer it measures that window alone.
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "main_window.h"

namespace {

constexpr int kBatch = 1000;
constexpr int kSettled = 20000;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return 0;
}

struct Sample {
  long heapBytes = 0;
  long residentKb = 0;
};

Sample Now() { return {static_cast<long>(mallinfo2().uordblks), ResidentKb()}; }

// The peer: what a Qt window needs for the same clicks.
class PeerWindow : public QWidget {
 public:
  PeerWindow() {
    setWindowTitle(QStringLiteral("peer"));
    resize(425, 268);
    result_ = new QLineEdit(QStringLiteral("39.37"), this);
    result_->setGeometry(32, 80, 121, 28);
    button_ = new QPushButton(QStringLiteral("mm => mil"), this);
    button_->setGeometry(56, 136, 75, 25);
    // Each click writes a result other than the last, as a conversion of
    // an input that changed does.
    connect(button_, &QPushButton::clicked, this, [this] {
      result_->setText(result_->text() == QStringLiteral("39.3700787401575")
                           ? QStringLiteral("78.740157480315")
                           : QStringLiteral("39.3700787401575"));
    });
  }
  QPushButton* Button() const { return button_; }

 private:
  QLineEdit* result_;
  QPushButton* button_;
};

// Clicks `button` `total` times with real X input, and reads the memory
// after kSettled clicks and at the end.
int Measure(QWidget& window, QPushButton& button, int total, const char* name) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window, 30000)) {
    std::fprintf(stderr, "click_memory: the %s window was not shown\n", name);
    return 1;
  }
  int clicked = 0;
  QObject::connect(&button, &QPushButton::clicked, [&clicked] { ++clicked; });
  const QPoint centre = button.mapToGlobal(button.rect().center());
  Sample settled;
  for (int sent = 0; sent < total;) {
    const int batch = std::min(kBatch, total - sent);
    QProcess clicker;
    clicker.start(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
         QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(batch),
         QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("1")});
    sent += batch;
    // Until the window has handled each click of the batch.
    if (!QTest::qWaitFor([&] { return clicked == sent; }, 120000)) {
      std::fprintf(stderr, "click_memory: the %s window handled %d of %d clicks\n", name, clicked,
                   sent);
      return 1;
    }
    clicker.waitForFinished();
    if (sent == kSettled) settled = Now();
  }
  const Sample end = Now();
  std::printf(
      "%-8s heap %+8ld bytes, resident %+6ld kB from %d to %d clicks (heap %ld bytes, "
      "resident %ld kB after %d)\n",
      name, end.heapBytes - settled.heapBytes, end.residentKb - settled.residentKb, kSettled, total,
      settled.heapBytes, settled.residentKb, kSettled);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string window;
  int total = 120000;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--window" && i + 1 < argc) {
      window = argv[++i];
    } else {
      total = std::max(std::atoi(argv[i]), kSettled + kBatch);
    }
  }
  if (window.empty()) {
    // Each window in a process of its own, the same run.
    int status = 0;
    for (const char* name : {"dunmere", "peer"}) {
      status |= QProcess::execute(
          QString::fromLocal8Bit(argv[0]),
          {QStringLiteral("--window"), QString::fromLatin1(name), QString::number(total)});
    }
    return status;
  }
  QApplication application(argc, argv);
  if (window == "peer") {
    PeerWindow peer;
    return Measure(peer, *peer.Button(), total, "peer");
  }
  dunmere::MainWindow form;
  auto* button = static_cast<QPushButton*>(form.Widget(dunmere::Control::MmToMilButton));
  // The millimetre input changes after each click, so that each click
  // converts anew and writes a result other than the last.
  QObject::connect(button, &QPushButton::clicked, [&form] {
    form.SetText(dunmere::EditField::MillimetreInput,
                 form.Text(dunmere::EditField::MillimetreInput) == "1" ? "2" : "1");
  });
  return Measure(form, *button, total, "dunmere");
}
