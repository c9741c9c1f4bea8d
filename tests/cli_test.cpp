// The command-line converter, run as a process.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace dunmere {
namespace {

using testing::ProcessResult;
using testing::RunProcess;

// The converter, through its emulator in a cross build.
ProcessResult Convert(const std::vector<std::string>& arguments, const std::string& input = "",
                      const std::vector<std::string>& environment = {}) {
  std::vector<std::string> command;
  // Splits the emulator's command at white space, so that each word becomes an argument of its
  // own; where there are no words, the converter itself comes first.
  std::istringstream emulator(DUNMERE_CLI_EMULATOR);
  for (std::string word; emulator >> word;) command.push_back(word);
  command.push_back(DUNMERE_CLI_PATH);
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Copied before the erase, which leaves only the arguments: the emulator's further words, the
  // converter's path, then the test's own.
  const std::string program = command.front();
  command.erase(command.begin());
  return RunProcess(program, command, input, environment);
}

TEST(CommandLine, TextArgumentsConvertAsTypedIntoTheField) {
  // The empty text answers as "1" would: 1 / 0.0254 = 39.37... The refused 1E307 sets the exit
  // code to 1, yet -3.5 after it is still converted.
  const auto result = Convert({"mm2mil", "25.4", "", " 2 ", "1E307", "-3.5"});
  EXPECT_EQ(result.out,
            "1000\n39.3700787401575\n78.740157480315\nfalse input\n-137.795275590551\n");
  EXPECT_EQ(result.exitCode, 1);

  // Here the empty text stands for 10, as 10 * 0.0254 = 0.254, so each mode has its own default.
  const auto ok = Convert({"mil2mm", "", "39.37"});
  EXPECT_EQ(ok.out, "0.254\n0.999998\n");
  EXPECT_EQ(ok.exitCode, 0);
}

TEST(CommandLine, StandardInputLineByLine) {
  // CRLF and LF line ends, an empty line (the default text), a last line without a line end.
  const auto result = Convert({"mil2mm"}, "1\r\n1000\n\n39.37");
  EXPECT_EQ(result.out, "0.0254\n25.4\n0.254\n0.999998\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Convert({"mil2mm"}, "").out, "");  // no line, no output
}

TEST(CommandLine, BytesThatAreNoTextGiveFalseInput) {
  // The octal escape ends after three digits, so the first line is '1', NUL, '2' and the line end.
  // The length 4 is needed because a construction from the pointer alone would stop at the NUL.
  const std::string input = std::string("1\0002\n", 4) + "\xFF\xFE\n2\n";
  const auto result = Convert({"mm2mil"}, input);
  EXPECT_EQ(result.out, "false input\nfalse input\n78.740157480315\n");
  EXPECT_EQ(result.exitCode, 1);
}

TEST(CommandLine, LinesOfAMillionDigitsAcrossReadBuffers) {
  // The two ends of the range differ: a value too small for a double answers 0, one too large is
  // refused. The ordinary line after them shows that reading goes on at the right place.
  const std::string tiny = "0." + std::string(1000000, '0') + "1";
  const std::string huge = "1" + std::string(1000000, '0');
  const auto result = Convert({"mm2mil"}, tiny + "\n" + huge + "\n25.4\n");
  EXPECT_EQ(result.out, "0\nfalse input\n1000\n");
}

TEST(CommandLine, DecimalSeparatorFromTheLocaleOrTheOption) {
  // With a comma as the separator, 1,5 gives 1.5 / 0.0254 = 59,055... and the point is refused,
  // not taken as a second separator.
  EXPECT_EQ(Convert({"mm2mil", "1,5", "1.5"}, "", {"LANG=de_DE.UTF-8"}).out,
            "59,0551181102362\nfalse input\n");
  // LC_NUMERIC outranks LANG, and in the next case LC_ALL outranks LANG: a comma here, a point
  // there.
  EXPECT_EQ(Convert({"mm2mil", "1,5"}, "", {"LANG=en_US.UTF-8", "LC_NUMERIC=fr_FR.UTF-8"}).out,
            "59,0551181102362\n");
  EXPECT_EQ(Convert({"mm2mil", "1.5"}, "", {"LANG=de_DE.UTF-8", "LC_ALL=C"}).out,
            "59.0551181102362\n");
  // The option outranks the locale, in both its spellings: the value as the next argument, or
  // after an equals sign.
  EXPECT_EQ(Convert({"--decimal-separator", ",", "mil2mm", "1,5"}, "", {"LANG=en_US.UTF-8"}).out,
            "0,0381\n");
  EXPECT_EQ(Convert({"--decimal-separator=.", "mil2mm"}, "1.5\n", {"LANG=de_DE.UTF-8"}).out,
            "0.0381\n");
}

TEST(CommandLine, UsageErrorsExitWithTwoAndOneLineOnStandardError) {
  // The first element names its type because the loop deduces the list's element type from it; the
  // nested braces alone would give none. It is also the case without arguments.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                    {"--frobnicate", "mm2mil"},
                                                    {"inch2mm", "1"},
                                                    {"--decimal-separator", ",,", "mm2mil"},
                                                    {"--decimal-separator", "5", "mm2mil"}}) {
    const auto result = Convert(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("usage: dunmere-convert"), std::string::npos);
    // The first line end must be the last byte. An empty text would pass this too, since npos
    // equals 0 - 1 in std::size_t, but the usage check above fails on it.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;  // one line
  }
}

TEST(CommandLine, HelpAndVersion) {
  const auto help = Convert({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("mm2mil"), std::string::npos);
  const auto version = Convert({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The version macro must expand to a string literal, as it is joined to its neighbours at
  // compile time.
  EXPECT_EQ(version.out, "dunmere-convert " DUNMERE_VERSION "\n");
}

}  // namespace
}  // namespace dunmere
