// One keystroke and its undo by Backspace in a field that holds the longest
// text, in the window's field (with its length limit, paste rules and undo
// budget) against a bare QLineEdit with the same text and font. Both are
// checked to end each round with the text they started with. Runs on Qt's
// offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/bin/keystroke_bench
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include <benchmark/benchmark.h>

#include "main_window.h"
#include "number_field.h"
#include "ratio.h"

namespace {

void Keystroke(benchmark::State& state, QLineEdit* field) {
  const QString full(dunmere::kMaxFieldLength - 1, QLatin1Char('7'));
  field->setText(full);
  field->setFocus();
  field->end(false);
  for (auto _ : state) {
    QTest::keyClick(field, Qt::Key_5);
    QTest::keyClick(field, Qt::Key_Backspace);
  }
  if (field->text() != full) state.SkipWithError("the field does not hold its text again");
}

void Ours(benchmark::State& state) {
  dunmere::MainWindow form;
  form.show();
  Keystroke(state, form.millimetreInput);
}

void BareLineEdit(benchmark::State& state) {
  dunmere::MainWindow form;  // for the same font
  QLineEdit field;
  field.setFont(form.millimetreInput->font());
  field.resize(form.millimetreInput->size());
  field.setMaxLength(dunmere::kMaxFieldLength);
  field.show();
  Keystroke(state, &field);
}

BENCHMARK(Ours)->Name("keystroke_in_a_full_field/dunmere")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareLineEdit)
    ->Name("keystroke_in_a_full_field/bare_QLineEdit")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return dunmere::RunBenchmarks(argc, argv);
}
