// dunmere-convert: the converters of the desktop program on the command line.
// Each text gives the line that the converter's output field would show.
#include "run.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "byte_order_mark.h"
#include "commands.h"
#include "exit_status.h"
#include "format.h"
#include "io.h"
#include "number_format.h"
#include "parse.h"
#include "quote.h"
#include "system_locale.h"

namespace {

using dunmere::ConverterDefinition;
using dunmere::cli::InputEncoding;
using dunmere::cli::LineWriter;
using dunmere::cli::Quoted;

// The exit statuses, as --help documents them.
constexpr int kExitConverted = dunmere::kExitSuccess;
constexpr int kExitFalseInput = 1;
constexpr int kExitUsage = 2;
using dunmere::kExitInputOutput;

constexpr std::string_view kUsage =
    "usage: dunmere-convert [--decimal-separator C] mm2mil|mil2mm [--] [TEXT...]";

// The help, with what the system says in its place.
std::string Help(const dunmere::cli::SystemTexts& system) {
  // The help as it reads, a line of it a line here.
  // clang-format off
  return std::string(
    "Converts lengths between millimetres and mils (100 mil = 2.54 mm) exactly as the\n"
    "Dunmere window shows them.\n"
    "\n"
    "  mm2mil          millimetres to mils\n"
    "  mil2mm          mils to millimetres\n"
    "  TEXT...         texts to convert, each as if typed into the converter's input\n"
    "                  field (an empty text converts the field's default); without\n"
    "                  TEXT, one text per line of standard input, whose line end\n"
    "                  (LF or CRLF) is not part of the text; a UTF-8 byte-order\n"
    "                  mark at its start is skipped\n"
    "\n"
    "  --decimal-separator C   use C as the decimal separator instead of the\n"
    "                          ") + std::string(system.usersSeparator) + "; one ASCII\n"
    "                          character, not a digit, space, control character,\n"
    "                          +, -, E or e\n"
    + std::string(system.helpOption) +
    "  --version               show the version\n"
    "  --                      every argument after it is a mode or a text\n"
    "\n"
    "Options may stand before or after the mode; a text such as -3.5 is a number.\n"
    "One line is printed per text: the converted number or \"false input\", each\n"
    "ending in LF. Lines read from standard input are answered as soon as the\n"
    "converter would wait for more input, so it can answer a person or a program\n"
    "line by line.\n"
    "\n"
    + std::string(system.ending) +
    "\n"
    "Exit status: 0 when every text converted, 1 when one gave \"false input\",\n"
    "2 for a usage error, 3 when standard input could not be read or standard\n"
    "output could not be written (the lines before it were converted; a line\n"
    "written in part into a file is taken back), when both are the same file, or\n"
    "when standard input is UTF-16 or UTF-32 (it begins with that byte-order\n"
    "mark), which it refuses before converting anything. A file-size limit is a\n"
    "write error, as a full disk is.\n"
    + std::string(system.closedPipe);
  // clang-format on
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "dunmere-convert: %s (%.*s)\n", message.c_str(),
               static_cast<int>(kUsage.size()), kUsage.data());
  return kExitUsage;
}

int InputOutputError(const char* what, int error, const char* more = "") {
  std::fprintf(stderr, "dunmere-convert: %s: %s%s\n", what, std::strerror(error), more);
  return kExitInputOutput;
}

int WriteError(const LineWriter& out) {
  return InputOutputError("write error", out.Error(),
                          out.LastLineMayBeCut() ? " (the last line written may be cut)" : "");
}

// Writes `text`, line by line, then closes standard output.
int WriteAndClose(std::string_view text) {
  LineWriter out(1);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    out.WriteLine(text.substr(start, end - start));
    start = end + 1;
  }
  return out.Close() ? kExitConverted : WriteError(out);
}

// Converts texts and writes one line each.
class LineConverter {
 public:
  LineConverter(const ConverterDefinition& converter, char separator, LineWriter& out)
      : converter_(converter), separator_(separator), out_(out), reader_(separator) {}

  bool Convert(std::string_view text) {
    dunmere::NumberText result;
    return Show(dunmere::TryConvertText(converter_, text, separator_, result), result);
  }

  // Each line of the input is one text; its line end, LF or CRLF, is not
  // part of it, and a last line without a line end counts too. A line is
  // read in pieces as it comes, in fixed memory however long it is. Returns
  // 0, or the errno of a failed read, after which the line that was cut
  // short is not converted.
  // An input in UTF-16 or UTF-32 is refused before anything is converted
  // (RefusedEncoding).
  int ConvertLines(int fd) {
    // On the heap: a run needs little stack, as small as a system may give (ulimit -s).
    std::vector<char> buffer(1 << 16);
    for (;;) {
      // Answers are written before a read that would wait, so that a person
      // at a terminal or a program that waits for each answer gets them at
      // once, while a bulk input still has its output written in whole
      // buffers.
      if (out_.Pending() && dunmere::cli::ReadWouldWait(fd) && !out_.Flush()) return 0;
      const long count = dunmere::cli::ReadSome(fd, buffer.data(), buffer.size());
      if (count < 0) return static_cast<int>(-count);
      if (count == 0) break;
      const std::string_view piece(buffer.data(), static_cast<std::size_t>(count));
      if (!(encodingKnown_ ? TakePiece(piece) : TakeStart(piece, false))) return 0;
    }
    if (!encodingKnown_ && !TakeStart({}, true)) return 0;
    // A CR that no LF followed is part of the last line's text.
    if (carriageReturn_) Feed("\r");
    if (lineStarted_) EndLine();
    return 0;
  }

  bool Failed() const { return failed_; }
  // The encoding that the input was refused for, kPlain when it was not.
  InputEncoding RefusedEncoding() const { return refused_; }

 private:
  // Holds the input's first bytes until it is known whether they begin
  // with a byte-order mark, then feeds them without it; false once the
  // input is refused or the output fails.
  bool TakeStart(std::string_view piece, bool ended) {
    start_.append(piece);
    const dunmere::cli::ByteOrderMark mark = dunmere::cli::FindByteOrderMark(start_, ended);
    if (mark.encoding == InputEncoding::kUndecided) return true;
    encodingKnown_ = true;
    if (mark.encoding != InputEncoding::kPlain && mark.encoding != InputEncoding::kUtf8) {
      refused_ = mark.encoding;
      return false;
    }
    const bool taken = TakePiece(std::string_view(start_).substr(mark.length));
    start_ = std::string();
    return taken;
  }

  // Feeds the lines of one piece of input; false once the output fails.
  bool TakePiece(std::string_view piece) {
    while (!piece.empty()) {
      const std::size_t newline = piece.find('\n');
      const bool lineEnds = newline != std::string_view::npos;
      std::string_view text = piece.substr(0, newline);
      // A carriage return is held back until it is known whether a line
      // feed follows it (CRLF, a line end) or not (part of the text).
      if (carriageReturn_ && !(lineEnds && text.empty())) Feed("\r");
      carriageReturn_ = false;
      if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
        carriageReturn_ = !lineEnds;
      }
      Feed(text);
      if (!lineEnds) return true;
      if (!EndLine()) return false;
      piece.remove_prefix(newline + 1);
    }
    return true;
  }

  void Feed(std::string_view text) {
    if (text.empty()) return;
    lineStarted_ = true;
    reader_.Feed(text);
  }

  bool EndLine() {
    dunmere::NumberText result;
    dunmere::Extended value;
    const bool ok =
        lineStarted_ ? reader_.Finish(value) &&
                           dunmere::TryConvertValue(converter_.direction, value, separator_, result)
                     : dunmere::TryConvertText(converter_, "", separator_, result);
    reader_ = dunmere::DecimalTextReader(separator_);
    lineStarted_ = carriageReturn_ = false;
    return Show(ok, result);
  }

  bool Show(bool ok, const dunmere::NumberText& result) {
    failed_ |= !ok;
    return out_.WriteLine(ok ? result.View() : dunmere::kFailureText);
  }

  const ConverterDefinition& converter_;
  const char separator_;
  LineWriter& out_;
  dunmere::DecimalTextReader reader_;
  std::string start_;           // the input's first bytes, while a mark may begin them
  bool encodingKnown_ = false;  // whether the input's start has been looked at
  InputEncoding refused_ = InputEncoding::kPlain;
  bool lineStarted_ = false;     // some text of the current line has been fed
  bool carriageReturn_ = false;  // the current line's last byte so far is a held-back CR
  bool failed_ = false;
};

struct Options {
  bool help = false;
  bool version = false;
  bool separatorGiven = false;
  std::string separator;
  std::vector<std::string_view> operands;  // the mode, then the texts
};

// Options may stand anywhere before "--"; there, an argument that starts
// with "--" is an option and any other (such as -3.5) an operand.
bool ParseOptions(int argc, char** argv, bool slashAsksForHelp, Options& options,
                  std::string& problem) {
  bool optionsEnded = false;
  for (int arg = 1; arg < argc; ++arg) {
    const std::string_view word = argv[arg];
    if (slashAsksForHelp && !optionsEnded && word == "/?") {
      options.help = true;
    } else if (optionsEnded || !word.starts_with("--")) {
      options.operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--help") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else if (word == "--decimal-separator") {
      if (arg + 1 == argc) {
        problem = "--decimal-separator needs a value";
        return false;
      }
      options.separator = argv[++arg];
      options.separatorGiven = true;
    } else if (word.starts_with("--decimal-separator=")) {
      options.separator = word.substr(word.find('=') + 1);
      options.separatorGiven = true;
    } else {
      problem = "unknown option " + Quoted(word);
      return false;
    }
  }
  return true;
}

const ConverterDefinition* ModeNamed(std::string_view word) {
  return word == "mm2mil" ? &dunmere::kMmToMil : word == "mil2mm" ? &dunmere::kMilToMm : nullptr;
}

// The converter that the mode names; null, with the usage problem said, for none.
const ConverterDefinition* ConverterOf(const Options& options, std::string& problem) {
  const ConverterDefinition* converter =
      options.operands.empty() ? nullptr : ModeNamed(options.operands.front());
  if (converter == nullptr && options.separatorGiven && ModeNamed(options.separator)) {
    problem = "--decimal-separator took the mode " + Quoted(options.separator) +
              " as its value (give the separator right after it)";
  } else if (options.operands.empty()) {
    problem = "no mode given";
  } else if (converter == nullptr) {
    problem = "unknown mode " + Quoted(options.operands.front());
  }
  return converter;
}

// Takes the separator given, or the user's; false, with the usage problem
// said, for one given that cannot be used.
bool LoadSeparator(const Options& options, std::string& problem) {
  if (!options.separatorGiven) {
    dunmere::LoadSystemNumberFormatSettings();
    return true;
  }
  const std::string& c = options.separator;
  // A byte of 128 or more is part of a character in UTF-8, never one of its own.
  if (c.size() != 1 || static_cast<unsigned char>(c[0]) >= 0x80) {
    problem = "the decimal separator must be one ASCII character, not " + Quoted(c) + " (" +
              std::to_string(c.size()) + (c.size() == 1 ? " byte)" : " bytes)");
    return false;
  }
  if (dunmere::DecimalCharFor(c) != c[0]) {
    problem = "the decimal separator " + Quoted(c) +
              " cannot be used: it must not be a digit, a space, a control character, +, -, E "
              "or e";
    return false;
  }
  dunmere::LoadNumberFormatSettings(c);
  return true;
}

// Converts the texts given, or without any the lines of standard input,
// and writes the answers: the exit status.
int ConvertAll(const Options& options, const ConverterDefinition& converter) {
  const bool fromInput = options.operands.size() == 1;
  if (fromInput && dunmere::cli::InputIsOutput(0, 1)) {
    std::fprintf(stderr,
                 "dunmere-convert: standard input is the file that standard output writes to "
                 "(it would grow without end)\n");
    return kExitInputOutput;
  }
  LineWriter out(1);
  LineConverter lines(converter, dunmere::NumberFormatSettings.DecimalChar, out);
  int readError = 0;
  if (fromInput) {
    readError = lines.ConvertLines(0);
  } else {
    for (std::size_t i = 1; i < options.operands.size() && lines.Convert(options.operands[i]);
         ++i) {
    }
  }
  // What was converted before a read error is still written.
  if (!out.Close()) return WriteError(out);
  if (readError != 0) {
    return InputOutputError("read error", readError, dunmere::cli::ReadErrorNote(readError));
  }
  if (lines.RefusedEncoding() != InputEncoding::kPlain) {
    const std::string_view name = dunmere::cli::NameOf(lines.RefusedEncoding());
    std::fprintf(stderr,
                 "dunmere-convert: standard input is %.*s text (it begins with that byte-order "
                 "mark), which it does not read: save it as UTF-8 or plain text\n",
                 static_cast<int>(name.size()), name.data());
    return kExitInputOutput;
  }
  return lines.Failed() ? kExitFalseInput : kExitConverted;
}

}  // namespace

int dunmere::cli::Run(int argc, char** argv, const SystemTexts& system) {
  Options options;
  std::string problem;
  if (!ParseOptions(argc, argv, system.slashAsksForHelp, options, problem))
    return UsageError(problem);
  if (options.help) return WriteAndClose(std::string(kUsage) + "\n" + Help(system));
  if (options.version) return WriteAndClose("dunmere-convert " DUNMERE_VERSION "\n");
  const ConverterDefinition* converter = ConverterOf(options, problem);
  if (converter == nullptr || !LoadSeparator(options, problem)) return UsageError(problem);
  return ConvertAll(options, *converter);
}
