// The table of field scenarios (tests/data/field_scenarios.txt), read for
// a test that drives them through a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dunmere::scenarios {

struct ScenarioStep {
  std::string verb;
  std::vector<std::string> words;  // the words between the verb and the text
  std::u16string text;             // the text, where the step has one
  int line = 0;
};

struct Scenario {
  std::string title;
  std::vector<ScenarioStep> steps;
};

// A step's TEXT: UTF-8 with \n, \r, \t, \0, \\ and \uXXXX, as UTF-16.
inline std::u16string DecodeScenarioText(const std::string& written) {
  std::u16string text;
  for (std::size_t i = 0; i < written.size();) {
    auto c = static_cast<unsigned char>(written[i]);
    if (c == '\\' && i + 1 < written.size()) {
      const char escape = written[i + 1];
      i += 2;
      switch (escape) {
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case '0': text += u'\0'; break;
        case 'u':
          text += static_cast<char16_t>(std::stoul(written.substr(i, 4), nullptr, 16));
          i += 4;
          break;
        default: text += static_cast<char16_t>(escape); break;
      }
      continue;
    }
    // UTF-8 of the Basic Multilingual Plane (×, the repetition sign).
    std::uint32_t code = c;
    int more = c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more > 0) code &= more == 2 ? 0x0F : 0x1F;
    ++i;
    for (; more > 0 && i < written.size(); --more, ++i)
      code = code << 6 | (static_cast<unsigned char>(written[i]) & 0x3F);
    text += static_cast<char16_t>(code);
  }
  return text;
}

// How many words come between a step's verb and its text; -1 for a step without one.
inline int WordsBeforeText(const std::string& verb) {
  if (verb == "type" || verb == "tip" || verb == "clipboard") return 0;
  if (verb == "set" || verb == "text") return 1;
  if (verb == "drop") return 2;
  return -1;
}

// Whether a step says what holds, rather than doing something.
inline bool IsExpectation(const ScenarioStep& step) {
  for (const char* verb : {"text", "selection", "first", "focus", "tip", "notip"})
    if (step.verb == verb) return true;
  return false;
}

// What an expectation says holds, as a driver reports what it finds: a
// field's text or a tip's (empty for none); the selection as "A B"; the
// first character shown as "N"; the control that has the focus by name.
inline std::u16string Expected(const ScenarioStep& step) {
  if (step.verb == "text" || step.verb == "tip") return step.text;
  if (step.verb == "focus") return {step.words.at(0).begin(), step.words.at(0).end()};
  std::u16string words;
  for (std::size_t i = 1; i < step.words.size(); ++i)
    words += (i > 1 ? u" " : u"") + std::u16string(step.words[i].begin(), step.words[i].end());
  return words;
}

inline std::vector<Scenario> ReadScenarios(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<Scenario> scenarios;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    ScenarioStep step;
    step.line = number;
    words >> step.verb;
    if (step.verb == "scenario") {
      scenarios.push_back({line.substr(9), {}});
      continue;
    }
    if (scenarios.empty()) throw std::runtime_error(path + ": a step before any scenario");
    const int before = WordsBeforeText(step.verb);
    for (int n = 0; before < 0 ? true : n < before; ++n) {
      std::string word;
      if (!(words >> word)) break;
      step.words.push_back(word);
    }
    if (before >= 0) {
      std::string rest;
      std::getline(words >> std::ws, rest);
      step.text = DecodeScenarioText(rest);
    }
    // clipboard COUNT× TEXT: TEXT repeated COUNT times.
    if (step.verb == "clipboard") {
      const auto times = step.text.find(u"\u00D7 ");
      if (times != std::u16string::npos && times > 0) {
        std::string count(step.text.begin(), step.text.begin() + static_cast<std::ptrdiff_t>(times));
        const std::u16string once = step.text.substr(times + 2);
        step.text.clear();
        for (unsigned long n = std::stoul(count); n > 0; --n) step.text += once;
      }
    }
    scenarios.back().steps.push_back(std::move(step));
  }
  return scenarios;
}

}  // namespace dunmere::scenarios
