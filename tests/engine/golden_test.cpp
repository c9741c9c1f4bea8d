// Whole conversions against the golden file that the x87 unit's pipeline
// wrote: every build, on every processor, must show the same texts. Each row
// is one that some wrong engine of tools/mutants.py shows otherwise.
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "commands.h"

namespace dunmere {
namespace {

// A file that cannot be opened gives no lines, which the caller's check of the row count turns
// into a failure. Binary mode keeps the bytes as they are, and a newline at the very end adds no
// empty line.
std::vector<std::string> ReadLines(const char* path) {
  std::vector<std::string> lines;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return lines;
  std::string all;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) all.append(buffer, n);
  std::fclose(file);
  for (std::size_t start = 0, end; start < all.size(); start = end + 1) {
    end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    lines.push_back(all.substr(start, end - start));
  }
  return lines;
}

// The fields are views into line, which has to outlive them. An empty line gives one empty field.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    // Without a further tab, tab − start is a huge count, which substr cuts at the end of the
    // line.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

TEST(GoldenConversions, EveryBuildShowsTheTextsOfTheX87Pipeline) {
  const std::vector<std::string> lines = ReadLines(DUNMERE_GOLDEN_PATH);
  ASSERT_GE(lines.size(), 2000u) << "golden file missing or cut short: " DUNMERE_GOLDEN_PATH;
  long mismatches = 0, converted = 0;
  std::set<std::string> seen;
  for (const std::string& line : lines) {
    const std::vector<std::string_view> fields = SplitTabs(line);
    // The key is the row without its last field, so the same input may not come twice even with
    // different expected texts.
    ASSERT_TRUE(seen.insert(line.substr(0, line.rfind('\t'))).second) << "a row twice: " << line;
    ASSERT_EQ(fields.size(), 4u) << line;
    ASSERT_TRUE(fields[0] == "mm2mil" || fields[0] == "mil2mm") << line;
    ASSERT_EQ(fields[1].size(), 1u) << line;
    const ConverterDefinition& converter = fields[0] == "mm2mil" ? kMmToMil : kMilToMm;
    NumberText result;
    const bool ok = TryConvertText(converter, fields[2], fields[1][0], result);
    // A view into result, valid only within this round of the loop.
    const std::string_view shown = ok ? result.View() : kFailureText;
    converted += ok;
    if (shown != fields[3] && ++mismatches <= 10) {
      ADD_FAILURE() << fields[0] << " '" << fields[2] << "' with '" << fields[1] << "': shows "
                    << shown << ", golden " << fields[3];
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << lines.size();
  // Both kinds of outcome are represented.
  EXPECT_GT(converted, static_cast<long>(lines.size()) / 2);
  // At least 101 rows have to be refused inputs.
  EXPECT_GT(static_cast<long>(lines.size()) - converted, 100);
}

}  // namespace
}  // namespace dunmere
