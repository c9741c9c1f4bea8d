// dunmere-convert: the converters of the desktop program on the command line.
// Each text gives the line that the converter's output field would show.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "format.h"
#include "number_format.h"
#include "system_locale.h"

namespace {

using dunmere::ConverterDefinition;

// Parses leading options, then the mode, then converts either the remaining arguments or standard
// input, one answer per text. main loads the number format settings before it builds a
// LineConverter, which copies the decimal separator from them. Both input paths end in
// LineConverter::Convert, which gathers answers in one string and remembers whether a text failed;
// that flag becomes the exit status.
constexpr std::string_view kUsage =
    "usage: dunmere-convert [--decimal-separator C] mm2mil|mil2mm [TEXT...]";

constexpr std::string_view kHelp =
    "Converts lengths between millimetres and mils (100 mil = 2.54 mm) exactly as the\n"
    "Dunmere window shows them.\n"
    "\n"
    "  mm2mil          millimetres to mils\n"
    "  mil2mm          mils to millimetres\n"
    "  TEXT...         texts to convert, each as if typed into the converter's input\n"
    "                  field (an empty text converts the field's default); without\n"
    "                  TEXT, one text per line of standard input\n"
    "\n"
    "  --decimal-separator C   use C as the decimal separator instead of the\n"
    "                          user's (LC_ALL, LC_NUMERIC, LANG)\n"
    "  --help                  show this help\n"
    "  --version               show the version\n"
    "\n"
    "One line is printed per text: the converted number or \"false input\".\n"
    "Exit status: 0 when every text converted, 1 when one gave \"false input\",\n"
    "2 for a usage error.\n";

// The view need not end in a null byte, so its length goes to printf as the precision. Returns the
// usage status so that main can return the call directly.
int UsageError(std::string_view message) {
  std::fprintf(stderr, "dunmere-convert: %.*s (%.*s)\n", static_cast<int>(message.size()),
               message.data(), static_cast<int>(kUsage.size()), kUsage.data());
  return 2;
}

// Converts texts and writes one line each, buffered.
class LineConverter {
 public:
  LineConverter(const ConverterDefinition& converter, char separator)
      : converter_(converter), separator_(separator) {
    // Before an append the buffer holds at most 65535 bytes, so an answer of 64 bytes and its line
    // end reach 65600, exactly the size reserved, without reallocating.
    out_.reserve(kFlushSize + 64);
  }
  // Writes the answers still below the flush threshold; in main this runs after the exit status
  // has been computed.
  ~LineConverter() { Flush(); }

  void Convert(std::string_view text) {
    dunmere::NumberText result;
    if (dunmere::TryConvertText(converter_, text, separator_, result)) {
      out_.append(result.View());
    } else {
      out_.append(dunmere::kFailureText);
      // Stays set for the rest of the run: one bad text decides the exit status, but later texts
      // are still converted.
      failed_ = true;
    }
    out_.push_back('\n');
    if (out_.size() >= kFlushSize) Flush();
  }

  // Each line of the stream is one text; its line end, LF or CRLF, is not
  // part of it. A last line without a line end counts too.
  void ConvertLines(std::FILE* in) {
    std::vector<char> buffer(kReadSize);
    std::string partial;  // a line that runs across reads
    std::size_t count;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
      const char* p = buffer.data();
      const char* const end = p + count;
      while (const auto* newline = static_cast<const char*>(
                 std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) {
        std::string_view line(p, static_cast<std::size_t>(newline - p));
        // Only a line begun in an earlier read is copied; a line that lies whole in the buffer is
        // converted in place. If one read ends in "12\r" and the next starts with "\n", the joined
        // line is "12\r", so the CR is still recognised.
        if (!partial.empty()) {
          partial.append(line);
          line = partial;
        }
        ConvertLine(line);
        // Must come after the conversion, since the line may be a view into this string.
        partial.clear();
        p = newline + 1;
      }
      partial.append(p, end);
    }
    // Input that ends in a line end leaves nothing here, so it gets no extra answer.
    if (!partial.empty()) ConvertLine(partial);
  }

  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kReadSize = 1 << 16;
  static constexpr std::size_t kFlushSize = 1 << 16;

  void ConvertLine(std::string_view line) {
    // Takes off one CR at most: "5\r\r" keeps the first as part of the text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Convert(line);
  }
  void Flush() {
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    out_.clear();
  }

  const ConverterDefinition& converter_;
  const char separator_;
  std::string out_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::string separator;
  bool separatorGiven = false;
  int arg = 1;
  // Stops at the first argument without a leading dash, so a negative number after the mode, such
  // as -3.5, is a text and not an option.
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    const std::string_view option = argv[arg];
    if (option == "--help") {
      std::printf("%.*s\n%.*s", static_cast<int>(kUsage.size()), kUsage.data(),
                  static_cast<int>(kHelp.size()), kHelp.data());
      return 0;
    }
    if (option == "--version") {
      std::puts("dunmere-convert " DUNMERE_VERSION);
      return 0;
    }
    if (option == "--decimal-separator" && arg + 1 < argc) {
      separator = argv[++arg];
      separatorGiven = true;
    } else if (option.starts_with("--decimal-separator=")) {
      separator = option.substr(option.find('=') + 1);
      separatorGiven = true;
    } else {
      return UsageError("unknown option " + std::string(option));
    }
  }
  if (arg == argc) return UsageError("no mode given");
  const std::string_view mode = argv[arg++];
  const ConverterDefinition* converter = mode == "mm2mil"   ? &dunmere::kMmToMil
                                         : mode == "mil2mm" ? &dunmere::kMilToMm
                                                            : nullptr;
  if (converter == nullptr) return UsageError("unknown mode " + std::string(mode));

  if (separatorGiven) {
    // The size is checked first, so an empty value is refused before its first character is looked
    // at.
    if (separator.size() != 1 || dunmere::DecimalCharFor(separator) != separator[0]) {
      return UsageError(
          "the decimal separator must be one character other than a digit or a space");
    }
    dunmere::LoadNumberFormatSettings(separator);
  } else {
    dunmere::LoadSystemNumberFormatSettings();
  }

  // The settings must be loaded by now, because the separator is copied and later changes would
  // not reach the converter.
  LineConverter lines(*converter, dunmere::NumberFormatSettings.DecimalChar);
  if (arg == argc) {
    lines.ConvertLines(stdin);
  } else {
    for (; arg < argc; ++arg) lines.Convert(argv[arg]);
  }
  return lines.Failed() ? 1 : 0;
}
