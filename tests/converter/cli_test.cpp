// The command-line converter, run as a process.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/co_process.h"
#include "support/process.h"

namespace dunmere {
namespace {

using testing::ProcessResult;
using testing::RunProcess;

// The converter's command line: its emulator first in a cross build.
std::vector<std::string> ConverterCommand() {
  std::vector<std::string> command;
  std::istringstream emulator(DUNMERE_CLI_EMULATOR);
  for (std::string word; emulator >> word;) command.push_back(word);
  command.push_back(DUNMERE_CLI_PATH);
  return command;
}

bool Emulated() { return ConverterCommand().size() > 1; }

ProcessResult Convert(const std::vector<std::string>& arguments, const std::string& input = "",
                      const std::vector<std::string>& environment = {}, int stdoutFd = -1) {
  std::vector<std::string> command = ConverterCommand();
  command.insert(command.end(), arguments.begin(), arguments.end());
  const std::string program = command.front();
  command.erase(command.begin());
  return RunProcess(program, command, input, environment, stdoutFd);
}

// A shell script in which "$@" is the converter's command line.
ProcessResult ConvertInShell(const std::string& script, const std::string& input = "",
                             const std::string& shell = "/bin/sh") {
  std::vector<std::string> arguments{"-c", script, "sh"};
  for (const std::string& word : ConverterCommand()) arguments.push_back(word);
  return RunProcess(shell, arguments, input);
}

TEST(CommandLine, TextArgumentsConvertAsTypedIntoTheField) {
  const auto result = Convert({"mm2mil", "25.4", "", " 2 ", "1E307", "-3.5"});
  EXPECT_EQ(result.out,
            "1000\n39.3700787401575\n78.740157480315\nfalse input\n-137.795275590551\n");
  EXPECT_EQ(result.exitCode, 1);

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

TEST(CommandLine, ALineEndsAtLfOrCrlfAndALoneCrIsPartOfTheText) {
  const struct {
    const char* input;
    const char* out;
  } cases[] = {
      {"5\r", "false input\n"},                               // at the end of the input too
      {"1\n\r", "39.3700787401575\nfalse input\n"},           // a last line of one CR
      {"1\r\n\r\n", "39.3700787401575\n39.3700787401575\n"},  // CRLF, an empty line
      {"2\r\r\n", "false input\n"},
      {"\r1\n", "false input\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert({"mm2mil"}, c.input).out, c.out) << c.input;
}

TEST(CommandLine, BytesThatAreNoTextGiveFalseInput) {
  const std::string input = std::string("1\0002\n", 4) + "\xFF\xFE\n2\n";
  const auto result = Convert({"mm2mil"}, input);
  EXPECT_EQ(result.out, "false input\nfalse input\n78.740157480315\n");
  EXPECT_EQ(result.exitCode, 1);
}

TEST(CommandLine, LinesOfAMillionDigitsAcrossReadBuffers) {
  const std::string tiny = "0." + std::string(1000000, '0') + "1";
  const std::string huge = "1" + std::string(1000000, '0');
  const auto result = Convert({"mm2mil"}, tiny + "\n" + huge + "\n25.4\n");
  EXPECT_EQ(result.out, "0\nfalse input\n1000\n");
}

TEST(CommandLine, ACarriageReturnAtTheEndOfARead) {
  // Standard input is read 64 KiB at a time: the CR is the last byte of the first read.
  const std::string zeros(65535, '0');
  EXPECT_EQ(Convert({"mil2mm"}, zeros + "\r\n1\n").out, "0\n0.0254\n");  // CRLF: a line end
  EXPECT_EQ(Convert({"mil2mm"}, zeros + "\r5\n").out, "false input\n");  // a CR in the text
}

TEST(CommandLine, DecimalSeparatorFromTheLocaleOrTheOption) {
  EXPECT_EQ(Convert({"mm2mil", "1,5", "1.5"}, "", {"LANG=de_DE.UTF-8"}).out,
            "59,0551181102362\nfalse input\n");
  EXPECT_EQ(Convert({"mm2mil", "1,5"}, "", {"LANG=en_US.UTF-8", "LC_NUMERIC=fr_FR.UTF-8"}).out,
            "59,0551181102362\n");
  EXPECT_EQ(Convert({"mm2mil", "1.5"}, "", {"LANG=de_DE.UTF-8", "LC_ALL=C"}).out,
            "59.0551181102362\n");
  EXPECT_EQ(Convert({"--decimal-separator", ",", "mil2mm", "1,5"}, "", {"LANG=en_US.UTF-8"}).out,
            "0,0381\n");
  EXPECT_EQ(Convert({"--decimal-separator=.", "mil2mm"}, "1.5\n", {"LANG=de_DE.UTF-8"}).out,
            "0.0381\n");
}

TEST(CommandLine, UsageErrorsExitWithTwoAndOneLineThatSaysWhatIsWrong) {
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{}, "no mode given"},
      {{"--frobnicate", "mm2mil"}, "unknown option \"--frobnicate\""},
      {{"inch2mm", "1"}, "unknown mode \"inch2mm\""},
      {{"mm2mil", "--decimal-separator"}, "--decimal-separator needs a value"},
      {{"--decimal-separator", ",,", "mm2mil"},
       "must be one ASCII character, not \",,\" (2 bytes)"},
      {{"--decimal-separator=", "mm2mil"}, "must be one ASCII character, not \"\" (0 bytes)"},
      // One character of two bytes (U+066B, the Arabic decimal separator).
      {{"--decimal-separator", "\u066B", "mm2mil"},
       "one ASCII character, not \"\u066B\" (2 bytes)"},
      // A byte that is no character of its own (é in Latin-1).
      {{"--decimal-separator", "\xE9", "mm2mil"}, "one ASCII character, not \"\\351\" (1 byte)"},
      // The mode taken as the option's value.
      {{"--decimal-separator", "mm2mil", "1"}, "took the mode \"mm2mil\" as its value"},
      {{"--decimal-separator", "mil2mm"}, "took the mode \"mil2mm\" as its value"},
      // What a terminal would act on is quoted, never copied.
      {{"\x1B]0;title\a"}, "unknown mode \"\\e]0;title\\007\""},
      {{"--\x9B\x32J\n"}, "unknown option \"--\\2332J\\n\""},
      {{"mm\xC2\x9B"
        "2mil"},
       "unknown mode \"mm\\302\\233"
       "2mil\""},  // C1 control in UTF-8
      {{"\"\\\xE2\x82\xAC"}, "unknown mode \"\\\"\\\\\u20AC\""},
      // Characters that a number text already uses would make texts ambiguous.
      {{"--decimal-separator", "5", "mm2mil"}, "\"5\" cannot be used"},
      {{"--decimal-separator", "E", "mil2mm", "100"}, "\"E\" cannot be used"},
      {{"--decimal-separator", "e", "mm2mil", "1e22"}, "\"e\" cannot be used"},
      {{"--decimal-separator", "-", "mm2mil", "--"}, "\"-\" cannot be used"},
      {{"--decimal-separator", "+", "mm2mil"}, "\"+\" cannot be used"},
      {{"--decimal-separator", " ", "mm2mil"}, "\" \" cannot be used"},
  };
  for (const auto& c : cases) {
    const auto result = Convert(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.says;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("usage: dunmere-convert"), std::string::npos);
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;  // one line
  }
}

TEST(CommandLine, OptionsBeforeOrAfterTheModeAndTheEndOfOptions) {
  EXPECT_EQ(Convert({"mil2mm", "1", "--decimal-separator", ",", "1,5"}).out, "0,0254\n0,0381\n");
  // A single dash starts a number; after "--" even a double one is a text.
  const auto result = Convert({"mil2mm", "-3.5", "--", "--5", "--help"});
  EXPECT_EQ(result.out, "-0.0889\nfalse input\nfalse input\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Convert({"--", "mm2mil", "25.4"}).out, "1000\n");
}

TEST(CommandLine, WriteErrorsEndWithStatusThreeAndAMessage) {
  for (const char* script :
       {"exec \"$@\" mm2mil 1 >/dev/full", "exec \"$@\" mm2mil 1 >&-",
        "exec \"$@\" mm2mil </dev/null >/dev/full", "exec \"$@\" --help >/dev/full",
        "exec \"$@\" --version >/dev/full", "seq 1 100000 | \"$@\" mil2mm >/dev/full"}) {
    const auto result = ConvertInShell(script);
    if (std::string_view(script).find("</dev/null") != std::string_view::npos) {
      // Nothing to write is no write error.
      EXPECT_EQ(result.exitCode, 0) << script;
      continue;
    }
    EXPECT_EQ(result.exitCode, 3) << script;
    EXPECT_NE(result.err.find("dunmere-convert: write error: "), std::string::npos) << script;
  }
}

TEST(CommandLine, AFileSizeLimitIsAWriteErrorThatKeepsEveryWholeLine) {
  const char* lines = "seq 1 20000 | ";
  const auto unlimited = ConvertInShell(std::string(lines) + "\"$@\" mm2mil");
  for (const int kilobytes : {1, 11}) {
    // bash counts the limit in KiB (dash, in 512-byte blocks).
    const auto limited = ConvertInShell(std::string("f=$(mktemp) && ") + lines + "(ulimit -f " +
                                            std::to_string(kilobytes) +
                                            " && \"$@\" mm2mil >\"$f\"); status=$?; cat \"$f\"; "
                                            "rm -f \"$f\"; exit $status",
                                        "", "/bin/bash");
    EXPECT_EQ(limited.exitCode, 3) << kilobytes;
    EXPECT_NE(limited.err.find("dunmere-convert: write error: File too large"), std::string::npos)
        << limited.err;
    // The answers of the first lines, as many whole ones as the limit holds.
    const std::size_t fit = unlimited.out.rfind('\n', kilobytes * 1024 - 1) + 1;
    EXPECT_EQ(limited.out.size(), fit) << "at a limit of " << kilobytes << " KiB";
    EXPECT_TRUE(unlimited.out.starts_with(limited.out));
  }
}

TEST(CommandLine, ASmallStackIsEnough) {
  if (Emulated()) GTEST_SKIP() << "the emulator's own stack is limited with the program's";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's frames are larger than the program's";
#endif
  // Half the 64 KiB at which a program meant for any system should still run.
  const auto result = ConvertInShell(
      "ulimit -s 32 && printf '1,5\\n' | LANG=de_DE.UTF-8 \"$@\" mm2mil && \"$@\" mil2mm 100");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "59,0551181102362\n2.54\n");
}

// A run whose output is a pipe nobody reads, with SIGPIPE's disposition
// (inherited by the child) as given.
ProcessResult ConvertIntoAClosedPipe(void (*disposition)(int)) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  close(fds[0]);
  const auto previous = signal(SIGPIPE, disposition);
  const auto result = Convert({"mm2mil", "1"}, "", {}, fds[1]);
  signal(SIGPIPE, previous);
  close(fds[1]);
  return result;
}

TEST(CommandLine, ABrokenPipeIsAnErrorWhenSigpipeIsIgnored) {
  const auto result = ConvertIntoAClosedPipe(SIG_IGN);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("write error: Broken pipe"), std::string::npos) << result.err;
}

TEST(CommandLine, AClosedPipeEndsItBySigpipeAsItEndsOtherFilters) {
  const auto result = ConvertIntoAClosedPipe(SIG_DFL);
  EXPECT_EQ(result.exitCode, -1) << "not ended by a signal";
  EXPECT_EQ(result.err, "");
}

TEST(CommandLine, AnOutputThatIsTheInputFileIsRefused) {
  // f >> f would read what it writes until the disk is full; f > f, which
  // the shell empties first, leaves nothing to read.
  const auto appended = ConvertInShell(
      "f=$(mktemp) && printf '1\\n2\\n' >\"$f\" && \"$@\" mil2mm <\"$f\" >>\"$f\"; "
      "status=$?; cat \"$f\"; rm -f \"$f\"; exit $status");
  EXPECT_EQ(appended.exitCode, 3);
  EXPECT_EQ(appended.out, "1\n2\n");
  EXPECT_NE(appended.err.find("standard input is the file that standard output writes to"),
            std::string::npos)
      << appended.err;
  const auto emptied = ConvertInShell(
      "f=$(mktemp) && printf '1\\n' >\"$f\" && \"$@\" mil2mm <\"$f\" >\"$f\"; "
      "status=$?; cat \"$f\"; rm -f \"$f\"; exit $status");
  EXPECT_EQ(emptied.exitCode, 0) << emptied.err;
  EXPECT_EQ(emptied.out, "");
}

TEST(CommandLine, ReadErrorsEndWithStatusThreeAndConvertNoCutLine) {
  for (const char* script : {"exec \"$@\" mm2mil </", "exec \"$@\" mm2mil <&-"}) {
    const auto result = ConvertInShell(script);
    EXPECT_EQ(result.exitCode, 3) << script;
    EXPECT_EQ(result.out, "") << script;
    EXPECT_NE(result.err.find("dunmere-convert: read error: "), std::string::npos) << script;
  }
  if (Emulated() || system("command -v strace >/dev/null") != 0) {
    GTEST_SKIP() << "an input error in the middle of a line needs strace on the native build";
  }
  // The first read brings "1\n25.4", the second fails: the cut line stays unconverted.
  const auto result = ConvertInShell(
      "input=$(mktemp) && printf '1\\n25.4' >\"$input\" && "
      "ASAN_OPTIONS=detect_leaks=0 "  // LeakSanitizer cannot run under ptrace
      "strace -o /dev/null -P \"$input\" -e trace=read -e inject=read:error=EIO:when=2 "
      "\"$@\" mm2mil <\"$input\"; status=$?; rm -f \"$input\"; exit $status");
  EXPECT_EQ(result.out, "39.3700787401575\n");
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("read error: Input/output error"), std::string::npos) << result.err;
}

TEST(CommandLine, ALineOfAnyLengthConvertsInFixedMemory) {
  // 128 MB of digits in one line (16 MB under an emulator), then a long
  // zero and an ordinary line.
  // The converter's peak memory is sampled from /proc while it runs.
  const auto result = ConvertInShell(
      "f=$(mktemp) || exit 9\n"
      "head -c " +
      std::to_string(Emulated() ? 16 << 20 : 128 << 20) +  // emulators are slow
      " /dev/zero | tr '\\0' 7 >\"$f\"\n"
      "printf '\\n0.%01048576d1\\n25.4' 0 >>\"$f\"\n"
      "\"$@\" mm2mil <\"$f\" >\"$f.out\" &\n"
      "pid=$!\n"
      "peak=0\n"
      "while kill -0 $pid 2>/dev/null; do\n"
      "  kb=$(sed -n 's/^VmHWM:[^0-9]*\\([0-9]*\\).*/\\1/p' /proc/$pid/status 2>/dev/null)\n"
      "  [ -n \"$kb\" ] && peak=$kb\n"
      "  sleep 0.02\n"
      "done\n"
      "wait $pid\n"
      "status=$?\n"
      "cat \"$f.out\"\n"
      "rm -f \"$f\" \"$f.out\"\n"
      "echo \"$peak\" >&2\n"
      "exit $status\n");
  EXPECT_EQ(result.out, "false input\n0\n1000\n");
  EXPECT_EQ(result.exitCode, 1);
  const long peakKb = std::atol(result.err.c_str());
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the lines converted; their memory is not measured under AddressSanitizer, "
                  "whose shadow memory is counted with the program's ("
               << peakKb << " kB)";
#endif
  if (Emulated()) {
    GTEST_SKIP() << "the lines converted; their memory is not measured under an emulator, "
                    "whose own memory is counted with the program's ("
                 << peakKb << " kB)";
  }
  EXPECT_GT(peakKb, 0);
  EXPECT_LT(peakKb, 32 * 1024) << "the line was kept in memory";  // the program alone
}

// A file that holds `text`, open at its start, already removed from its folder.
int InputFile(const std::string& text) {
  char path[] = "/tmp/dunmere-test-inputXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return -1;
  unlink(path);
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  lseek(fd, 0, SEEK_SET);
  if (written) return fd;
  close(fd);
  return -1;
}

// Starts the converter in mm2mil mode on `in` and `out`, with the signals
// that end a run at their defaults (a shell may have ignored SIGINT for
// the test run). 0 when it could not start.
pid_t StartConverter(int in, int out, int closeInChild = -1) {
  std::vector<std::string> command = ConverterCommand();
  command.push_back("mm2mil");
  std::vector<char*> argv;
  for (auto& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Reads the child's standard output from a pipe: slowly at first, so that a
// non-blocking pipe fills up, or until `stopAfter` bytes, then stops the child.
struct PipedRun {
  std::string out;
  int status = 0;
};

PipedRun RunIntoPipe(const std::string& input, bool nonBlocking, std::size_t stopAfter) {
  const int inFd = InputFile(input);
  int fds[2];
  if (inFd < 0 || pipe(fds) != 0) return {};
  if (nonBlocking) fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  PipedRun run;
  const pid_t pid = StartConverter(inFd, fds[1], fds[0]);
  close(fds[1]);
  close(inFd);
  if (pid == 0) {
    close(fds[0]);
    return {};
  }
  usleep(200000);  // let the pipe fill up
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
    run.out.append(buffer, static_cast<std::size_t>(n));
    if (run.out.size() >= stopAfter && stopAfter > 0) {
      kill(pid, SIGTERM);
      stopAfter = 0;
    }
  }
  close(fds[0]);
  waitpid(pid, &run.status, 0);
  return run;
}

std::string ManyLines(int count) {
  std::string input;
  for (int i = 0; i < count; ++i)
    input += std::to_string(i % 2000) + "." + std::to_string(i) + "\n";
  return input;
}

TEST(CommandLine, ANonBlockingOutputIsWaitedForNotCut) {
  const PipedRun run = RunIntoPipe(ManyLines(200000), true, 0);
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 200000);
}

TEST(CommandLine, AStoppedRunLeavesWholeLinesOnly) {
  const PipedRun run = RunIntoPipe(ManyLines(2000000), false, 100000);
  if (!WIFSIGNALED(run.status)) GTEST_SKIP() << "the run ended before it was stopped";
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.back(), '\n') << "the output ends in the middle of a line";
}

// Into a file, a signal that lands while the system copies a write ends
// the write early, at a page's end. Runs stopped at random moments, each
// by one of the three signals, until a few hundred were stopped (fewer
// under AddressSanitizer, whose runs are several times longer: the writes
// are the same).
TEST(CommandLine, ASignalWhileAFileIsWrittenLeavesWholeLinesOnly) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kStops = 40;
#else
  constexpr int kStops = 200;
#endif
  if (Emulated()) GTEST_SKIP() << "the emulator, not the system, takes the signal";
  const int inFd = InputFile(ManyLines(300000));
  ASSERT_GE(inFd, 0);
  char outPath[] = "/tmp/dunmere-test-outXXXXXX";
  const int outFd = mkstemp(outPath);
  ASSERT_GE(outFd, 0);
  unlink(outPath);
  // How long a whole run takes, so that the signals fall anywhere in one.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = StartConverter(inFd, outFd);
  ASSERT_NE(pid, 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  std::mt19937 random(20261218);
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  int stopped = 0;
  for (int run = 0; run < 10 * kStops && stopped < kStops; ++run) {
    lseek(inFd, 0, SEEK_SET);
    ASSERT_EQ(ftruncate(outFd, 0), 0);
    lseek(outFd, 0, SEEK_SET);
    pid = StartConverter(inFd, outFd);
    ASSERT_NE(pid, 0);
    usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(whole + 1)));
    const int signal = signals[random() % 3];
    kill(pid, signal);
    waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) continue;  // it ended first
    ASSERT_EQ(WTERMSIG(status), signal);
    ++stopped;
    const off_t size = lseek(outFd, 0, SEEK_END);
    if (size == 0) continue;
    char last = 0;
    ASSERT_EQ(pread(outFd, &last, 1, size - 1), 1);
    ASSERT_EQ(last, '\n') << "stopped by signal " << signal << " with " << size
                          << " bytes written, the last line in part";
  }
  close(inFd);
  close(outFd);
  EXPECT_GE(stopped, kStops / 2) << "too few runs were stopped before they ended";
}

// The converter in mm2mil mode as a co-process.
testing::CoProcess ConverterCoProcess() {
  std::vector<std::string> command = ConverterCommand();
  command.push_back("mm2mil");
  return testing::CoProcess(std::move(command));
}

TEST(CommandLine, EachLineIsAnsweredWhileTheInputWaits) {
  // A generous bound: an emulated converter starts slowly. Without the
  // answers written before waiting, none comes until the input ends.
  const int patience = 20000;
  testing::CoProcess converter = ConverterCoProcess();
  ASSERT_TRUE(converter.Started());
  ASSERT_TRUE(converter.Write("25.4\n"));
  EXPECT_EQ(converter.ReadLines(1, patience), "1000\n");
  ASSERT_TRUE(converter.Write("1\n2\nx\n"));
  EXPECT_EQ(converter.ReadLines(3, patience), "39.3700787401575\n78.740157480315\nfalse input\n");
}

TEST(CommandLine, AByteOrderMarkThatArrivesInPiecesIsSkipped) {
  testing::CoProcess converter = ConverterCoProcess();
  ASSERT_TRUE(converter.Started());
  ASSERT_TRUE(converter.Write("\xEF"));
  // Give it time to read the first byte alone: the mark then spans two reads.
  usleep(200000);
  ASSERT_TRUE(
      converter.Write("\xBB\xBF"
                      "25.4\n"));
  EXPECT_EQ(converter.ReadLines(1, 20000), "1000\n");
}

TEST(CommandLine, ASignalWhileWaitingLeavesEveryAnswerWritten) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    testing::CoProcess converter = ConverterCoProcess();
    ASSERT_TRUE(converter.Started());
    ASSERT_TRUE(converter.Write("1\n2\n3\n"));
    EXPECT_EQ(converter.ReadLines(3, 20000),
              "39.3700787401575\n78.740157480315\n118.110236220472\n");
    const int status = converter.Stop(signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  }
}

TEST(CommandLine, HelpAndVersion) {
  const auto help = Convert({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("mm2mil"), std::string::npos);
  const auto version = Convert({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "dunmere-convert " DUNMERE_VERSION "\n");
}

}  // namespace
}  // namespace dunmere
