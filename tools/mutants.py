#!/usr/bin/env python3
"""Proves that the test suite catches wrong engines: applies each of a list
of small wrong changes (mutants) to a copy of the engine, one at a time,
builds it, runs the suite, and prints which mutants no test caught.

  tools/mutants.py                         # the native release build
  tools/mutants.py --toolchain cmake/toolchains/aarch64-linux-gnu.cmake
  tools/mutants.py --only 3,7 --keep       # some of them, keeping the work folder
  tools/mutants.py --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake --exclude '^windows_'
                                           # the engine's suite under wine, not the window's
  tools/mutants.py --golden                # which mutants the golden file alone catches
  tools/mutants.py --select-golden CANDIDATES > tests/data/conversions.golden
                                           # the rows of make_golden's candidates that
                                           # some mutant gets wrong

Run on demand, not in CI: each mutant costs a build and a run of the suite.
Exit status 0 when every mutant was caught, 1 when one survived, 2 when the
unchanged engine does not pass (or a mutant no longer applies).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


@dataclass
class Mutant:
    name: str
    path: str
    # (old, new) pairs, each old text found exactly once in the file
    edits: list = field(default_factory=list)


def m(name, path, *pairs):
    return Mutant(name, path, [pairs[i:i + 2] for i in range(0, len(pairs), 2)])


ROUND = "const bool up = extra > kTopBit - (kept & 1);"
PARSE_FINISH = """  DecimalTextReader reader(decimalChar);
  reader.Feed(text);
  return reader.Finish(value);"""
FIGURE = "const DecimalFigure figure = MakeFigure(widened.Abs());"

MUTANTS = [
    m(">= for > in the round-half test", "convert/extended.cpp",
      ROUND, "const bool up = extra >= kTopBit - (kept & 1);"),
    m("ties away from zero instead of to even", "convert/extended.cpp",
      ROUND, "const bool up = extra >= kTopBit;"),
    m("ties to odd instead of to even", "convert/extended.cpp",
      ROUND, "const bool up = extra > kTopBit - 1 + (kept & 1);"),
    m("truncation instead of rounding", "convert/extended.cpp",
      ROUND, "const bool up = (extra & 0) != 0;"),
    m("sum or difference not normalised", "convert/extended.cpp",
      "  magnitude <<= 127 - lead;\n", ""),
    m("product not normalised", "convert/extended.cpp",
      "const std::uint64_t shift = ~High64(product) >> 63;", "const std::uint64_t shift = 0;"),
    m("sticky bit lost in a right shift", "convert/extended.cpp",
      "return (value >> static_cast<int>(count)) | UInt128{lost == UInt128{0} ? 0u : 1u};",
      "return (value >> static_cast<int>(count)) | UInt128{0u};"),
    m("overflow one exponent late", "convert/extended.cpp",
      "if (exponent >= Extended::kMaxBiasedExponent) {",
      "if (exponent > Extended::kMaxBiasedExponent) {"),
    m("division's sticky bit dropped", "convert/extended.cpp",
      "static_cast<std::uint64_t>((qr.remainder != 0) & !half);", "std::uint64_t{0};"),
    m("store to a Double truncates", "convert/extended.cpp",
      "RoundNearestEven(fraction, x.significand << 53);", "RoundNearestEven(fraction, 0);"),
    m("store to a Double overflows only past infinity", "convert/extended.cpp",
      "return bits < kDoubleInfinityBits;", "return bits <= kDoubleInfinityBits;"),
    m("subnormal Double store shifted one too far", "convert/extended.cpp",
      "const auto shift = static_cast<std::uint32_t>(11 + (-1022 - exponent));",
      "const auto shift = static_cast<std::uint32_t>(12 + (-1022 - exponent));"),
    m("the value read not stored to a Double", "convert/commands.cpp",
      "const Extended input = Extended::FromDouble(conversion.input);",
      "const Extended input = valueRead;"),
    m("K taken as the Double nearest to 2.54 (mm to mil)", "convert/commands.cpp",
      "constexpr ConstantDivisor kDivideByK(K);",
      "constexpr ConstantDivisor kDivideByK(Extended::FromDouble(2.54));"),
    # (x × 100) ÷ K, (x ÷ 100) × K and x × (K ÷ 100) show the same texts as
    # the defined orders for every Double tried (x × 100 is exact), so they
    # are no mutants of the results; these are.
    m("mm to mil as x × (100 ÷ K)", "convert/commands.cpp",
      "? Multiply(Divide(input, kDivideByK, flags), kHundred, flags)",
      "? Multiply(input, Divide(kHundred, kDivideByK, flags), flags)"),
    m("K taken as the Double nearest to 2.54 (mil to mm)", "convert/commands.cpp",
      ": Divide(Multiply(K, input, flags), kDivideByHundred, flags);",
      ": Divide(Multiply(Extended::FromDouble(2.54), input, flags), kDivideByHundred, flags);"),
    m("an empty field not given its default text", "convert/commands.cpp",
      "    WriteField(fields, converter.input, converter.defaultText);", "    ;"),
    m("long digit strings rounded correctly instead of accumulated (x86-64 strtold)",
      "convert/parse.cpp",
      PARSE_FINISH,
      """  DecimalTextReader reader(decimalChar);
  reader.Feed(text);
  if (!reader.Finish(value)) return false;
  std::string copy(text);
  for (char& c : copy) c = c == decimalChar ? '.' : c;
  const long double nearest = std::strtold(copy.c_str(), nullptr);
  std::array<std::uint8_t, 10> bytes{};
  std::memcpy(bytes.data(), &nearest, 10);
  value = Extended::FromBytes(bytes);
  return true;""",
      "#include <limits>\n", "#include <limits>\n#include <cstdlib>\n#include <string>\n"),
    m("digits past the 19th ignored", "convert/parse.cpp",
      "value_ = Add(Multiply(value_, kTen, flags), kDigits[static_cast<std::size_t>(*p - '0')], flags);",
      "value_ = Multiply(value_, kTen, flags);"),
    m("the separator check dropped (both separators read)", "convert/parse.cpp",
      "      if (*p == decimalChar_) {", "      if (*p == decimalChar_ || *p == '.' || *p == ',') {",
      "  if (p != end && *p == decimalChar) {",
      "  if (p != end && (*p == decimalChar || *p == '.' || *p == ',')) {"),
    m("exponent digits read past 500", "convert/parse.cpp",
      "constexpr int kExponentDigitCutoff = 500;", "constexpr int kExponentDigitCutoff = 50000;"),
    m("typed texts of 20 digits taken by the fast path", "convert/parse.cpp",
      "if (p != end || count == 0 || count > 19) return false;",
      "if (p != end || count == 0 || count > 20) return false;"),
    m("a scale of exactly -5120 not zero", "convert/pow10.cpp",
      "if (n <= -5120) return Extended();", "if (n < -5120) return Extended();"),
    m("the larger scale factor first", "convert/pow10.cpp",
      "  if (m % 32 != 0) apply(Pow10Table[m % 32], Pow10Divisors[m % 32]);\n"
      "  if ((m / 32) % 16 != 0) apply(Pow10Table32[(m / 32) % 16], Pow10Divisors32[(m / 32) % 16]);\n",
      "  if ((m / 32) % 16 != 0) apply(Pow10Table32[(m / 32) % 16], Pow10Divisors32[(m / 32) % 16]);\n"
      "  if (m % 32 != 0) apply(Pow10Table[m % 32], Pow10Divisors[m % 32]);\n"),
    m("one power table entry one unit off", "convert/pow10.h",
      "Extended::FromSignificand(0x813F3978F8940984, 93)",
      "Extended::FromSignificand(0x813F3978F8940985, 93)"),
    m("the format from the exact value instead of the 18-digit figure", "convert/format.cpp",
      FIGURE,
      """DecimalFigure figure;
  {
    char exact[40];
    std::snprintf(exact, sizeof exact, "%.17e", value < 0 ? -value : value);
    std::string digits(1, exact[0]);
    digits.append(exact + 2, 17);
    const std::uint64_t figure18 = std::stoull(digits);
    figure = {(figure18 + 500) / 1000, std::atoi(std::strchr(exact, 'e') + 1) + 1};
    if (figure.digits == 1'000'000'000'000'000) {
      figure.digits /= 10;
      ++figure.exponent;
    }
  }""",
      "#include <utility>\n", "#include <utility>\n#include <cstdio>\n#include <cstdlib>\n#include <string>\n"),
    m("the 16th digit's half rounded down", "convert/format.cpp",
      "std::uint64_t digits = (figure + 500) / 1000;", "std::uint64_t digits = (figure + 499) / 1000;"),
    m("fifteen digits cut, not rounded", "convert/format.cpp",
      "std::uint64_t digits = (figure + 500) / 1000;", "std::uint64_t digits = figure / 1000;"),
    m("the extra figure digit cut, not rounded", "convert/format.cpp",
      "const std::uint64_t rounded = tenth + ((rest > 5) | ((rest == 5) & (tenth & 1)));",
      "const std::uint64_t rounded = tenth + 0 * rest;"),
    m("the decimal exponent's estimate never corrected", "convert/format.cpp",
      "  exponent -= std::pair(power.BiasedExponent(), power.Significand()) >",
      "  exponent -= false && std::pair(power.BiasedExponent(), power.Significand()) >"),
    m("positional from 0.00001", "convert/format.cpp",
      "const bool positional = n >= -3 && n <= kSignificantDigits;",
      "const bool positional = n >= -4 && n <= kSignificantDigits;"),
    m("positional only below 10^14", "convert/format.cpp",
      "const bool positional = n >= -3 && n <= kSignificantDigits;",
      "const bool positional = n >= -3 && n < kSignificantDigits;"),
    m("negative zero written with its sign", "convert/format.cpp",
      "  if (widened.IsZero()) {\n    out[0] = '0';  // also for −0\n    text.Extend(1);",
      "  if (widened.IsZero()) {\n    out[0] = widened.IsNegative() ? '-' : '0';\n    out[1] = '0';\n"
      "    text.Extend(1 + widened.IsNegative());"),
    m("the digit writer's division by 100 one short", "convert/digit_words.h",
      "((halves * 10486) >> 20)", "((halves * 10485) >> 20)"),
]


def run(command, cwd, log, timeout=None):
    with open(log, "a") as out:
        out.write("$ " + " ".join(command) + "\n")
        out.flush()
        try:
            return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                                  timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            out.write("timed out\n")
            return -1


def apply(mutant, source):
    """Applies a mutant to the work folder's sources; returns the original text."""
    path = os.path.join(source, mutant.path)
    original = open(path).read()
    text = original
    for old, new in mutant.edits:
        if text.count(old) != 1:
            print("mutant %r no longer applies: %r" % (mutant.name, old[:60]), file=sys.stderr)
            sys.exit(2)
        text = text.replace(old, new)
    open(path, "w").write(text)
    return original


def converter_outputs(build, groups, log):
    """What the work folder's dunmere-convert shows for each group's texts,
    keyed like the groups: (mode, separator) -> list of lines. The texts go
    as arguments, which take the same way as the golden test (the typed
    text's fast path included), in batches that the system takes."""
    program = os.path.join(build, "bin", "dunmere-convert")
    shown = {}
    for (mode, separator), rows in groups.items():
        lines = []
        batch, size = [], 0
        for index, (_, text, _) in enumerate(rows):
            batch.append(text)
            size += len(text) + 1
            if size > 100000 or len(batch) >= 4000 or index == len(rows) - 1:
                out = subprocess.run([program, "--decimal-separator", separator, mode, "--"] + batch,
                                     capture_output=True).stdout.decode("utf-8", "surrogateescape")
                lines += out.split("\n")[:len(batch)]
                batch, size = [], 0
        shown[(mode, separator)] = lines
    return shown


def select_golden(args, source, build, log, work):
    groups = {}
    order = []
    seen = set()
    for number, line in enumerate(open(args.select_golden, encoding="utf-8", errors="surrogateescape")):
        mode, separator, text, expected = line.rstrip("\n").split("\t")
        if (mode, separator, text) in seen:
            continue  # a row once only
        seen.add((mode, separator, text))
        groups.setdefault((mode, separator), []).append((number, text, expected))
        order.append(number)
    lines = {}
    for (mode, separator), rows in groups.items():
        for number, text, expected in rows:
            lines[number] = "\t".join((mode, separator, text, expected))
    shown = converter_outputs(build, groups, log)
    for key, rows in groups.items():
        wrong = [row for row, out in zip(rows, shown[key]) if out != row[2]]
        if wrong:
            print("the unchanged engine does not show the candidates' texts: %r" % (wrong[:3],),
                  file=sys.stderr)
            sys.exit(2)
    chosen = set()
    for number, mutant in enumerate(MUTANTS, 1):
        original = apply(mutant, source)
        try:
            built = run(["cmake", "--build", build, "--target", "dunmere-convert"], build, log) == 0
            shown = converter_outputs(build, groups, log) if built else {}
        finally:
            open(os.path.join(source, mutant.path), "w").write(original)
        wrong = sorted(row[0] for key, rows in groups.items() if built
                       for row, out in zip(rows, shown[key]) if out != row[2])
        # An even spread over the candidates' shapes, which come in order.
        step = max(1, len(wrong) // args.rows_per_mutant)
        kept = wrong[::step][:args.rows_per_mutant]
        chosen.update(kept)
        print("%3d  %7d wrong, %3d kept  %s" % (number, len(wrong), len(kept), mutant.name),
              file=sys.stderr, flush=True)
    for number in sorted(chosen):
        sys.stdout.write(lines[number] + "\n")
    print("%d rows of %d candidates" % (len(chosen), len(order)), file=sys.stderr)
    run(["cmake", "--build", build], build, log)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--toolchain", help="a toolchain file of cmake/toolchains: a cross build")
    parser.add_argument("--only", help="comma-separated numbers of the mutants to try")
    parser.add_argument("--golden", action="store_true",
                        help="run the golden file's test alone, not the whole suite")
    parser.add_argument("--select-golden", metavar="CANDIDATES",
                        help="print the candidate rows (make_golden's) that some mutant gets wrong")
    parser.add_argument("--rows-per-mutant", type=int, default=150,
                        help="with --select-golden: the most rows kept for one mutant")
    parser.add_argument("--exclude", metavar="REGEX", help="tests of the suite not to run (ctest -E)")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--timeout", type=int, default=600, help="seconds a suite may run")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="dunmere-mutants-")
    source, build, log = os.path.join(work, "src"), os.path.join(work, "build"), os.path.join(work, "log")
    files = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True,
                           check=True).stdout.split()
    for name in files:
        os.makedirs(os.path.join(source, os.path.dirname(name)), exist_ok=True)
        shutil.copy2(os.path.join(ROOT, name), os.path.join(source, name))
    configure = ["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DBUILD_TESTING=ON", "-DDUNMERE_BUILD_BENCH=OFF",
                 "-DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF"]  # faster builds, the same results
    if not (args.toolchain and "mingw" in args.toolchain):
        configure.append("-DDUNMERE_FRONT_END=none")  # Windows keeps its window: its tests are the engine's too
    if args.toolchain:
        configure.append("-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(ROOT, args.toolchain))
    if args.toolchain and "mingw" in args.toolchain:
        # wine's Windows installation in the work folder, made before the
        # tests start, as ./dev.sh test makes it: a first start that makes it
        # prints into the tests' output.
        os.environ.update(WINEPREFIX=os.path.join(work, "wine"), WINEDEBUG="-all")
        run(["wineboot", "--init"], work, log)
        run(["wineserver", "--wait"], work, log)
    # A mutant can make a loop run without end: each test has a bounded time.
    suite = ["ctest", "--test-dir", build, "-j", str(os.cpu_count() or 2), "--timeout",
             str(args.timeout // 3)]
    if args.exclude:
        suite += ["-E", args.exclude]

    def golden_command():
        # The command ctest runs the golden test with (under the build's
        # emulator in a cross build, where the test program runs whole),
        # narrowed to the golden file's test.
        listing = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                            capture_output=True, text=True, check=True).stdout)
        for entry in listing["tests"]:
            if entry["name"].startswith("GoldenConversions") or entry["name"] == "convert_tests":
                command = [w for w in entry["command"] if not w.startswith("--gtest_filter")]
                return command + ["--gtest_filter=GoldenConversions.*"]
        raise SystemExit("no golden test in " + build)

    def test():
        if args.golden:
            return run(golden_command(), build, log, args.timeout)
        return run(suite, build, log, args.timeout)

    def build_all():
        return run(["cmake", "--build", build], build, log)

    if run(configure, work, log) != 0 or build_all() != 0 or test() != 0:
        print("the unchanged engine does not build or pass; see " + log, file=sys.stderr)
        sys.exit(2)
    if args.select_golden:
        select_golden(args, source, build, log, work)
        return

    chosen = range(1, len(MUTANTS) + 1)
    if args.only:
        chosen = [int(n) for n in args.only.split(",")]
    survivors = []
    print("%3s  %-8s %6s  %s" % ("#", "result", "s", "mutant"))
    for number in chosen:
        mutant = MUTANTS[number - 1]
        path = os.path.join(source, mutant.path)
        original = apply(mutant, source)
        start = time.time()
        try:
            if build_all() != 0:
                result = "no build"
            else:
                result = "caught" if test() != 0 else "SURVIVED"
        finally:
            open(path, "w").write(original)
        if result != "caught":
            survivors.append((number, mutant.name, result))
        print("%3d  %-8s %6.0f  %s" % (number, result, time.time() - start, mutant.name), flush=True)
    build_all()  # the work folder's build matches its sources again

    print("\n%d of %d mutants caught%s" % (len(list(chosen)) - len(survivors), len(list(chosen)),
                                           " (golden file alone)" if args.golden else ""))
    for number, name, result in survivors:
        print("  not caught: %d %s (%s)" % (number, name, result))
    if args.keep:
        print("work folder: " + work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if survivors else 0)


if __name__ == "__main__":
    main()
