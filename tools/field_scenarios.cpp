// The table of field scenarios (tests/data/field_scenarios.txt), read once,
// by the reader that the C++ tests use, for the tests in other languages
// that drive a window through it (a program of the build, run under its
// emulator there):
//   field_scenarios TABLE          as JSON: each scenario's title and steps
//   field_scenarios --shell TABLE  a line a step, for a shell script
// A shell line holds, separated by the unit separator (0x1F: no field holds
// it, and a shell's read keeps the empty fields between two of them): the
// step's line in the table, its verb, its words (separated by spaces; a
// scenario's, its title), its text as \xHH escapes (for printf), and for a
// clipboard's text the lengths in UTF-16 that a Windows program may see of
// it (to its first NUL; with its line feeds made CR LF).
#include <cstdio>
#include <string>

#include "support/field_scenarios.h"

namespace {

using dunmere::scenarios::Scenario;
using dunmere::scenarios::ScenarioStep;

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    const auto code = static_cast<unsigned>(c);
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xC0 | code >> 6);
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      bytes += static_cast<char>(0xE0 | code >> 12);
      bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return bytes;
}

std::string JsonString(std::u16string_view text) {
  std::string json = "\"";
  for (const char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      json += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      json += escape;
    }
  }
  return json + "\"";
}

void PrintJson(const std::vector<Scenario>& scenarios) {
  std::string json = "[";
  for (const Scenario& scenario : scenarios) {
    if (json.size() > 1) json += ",";
    std::u16string title(scenario.title.begin(), scenario.title.end());
    json += "\n{\"title\": " + JsonString(title) + ", \"steps\": [";
    bool first = true;
    for (const ScenarioStep& step : scenario.steps) {
      json += std::string(first ? "" : ",") + "\n  {\"line\": " + std::to_string(step.line) +
              ", \"verb\": \"" + step.verb + "\", \"words\": [";
      for (std::size_t i = 0; i < step.words.size(); ++i) {
        json += (i > 0 ? ", \"" : "\"") + step.words[i] + "\"";
      }
      json += "], \"text\": " + JsonString(step.text);
      if (dunmere::scenarios::IsExpectation(step)) {
        json += ", \"expected\": " + JsonString(dunmere::scenarios::Expected(step));
      }
      json += "}";
      first = false;
    }
    json += "]}";
  }
  std::printf("%s\n]\n", json.c_str());
}

void PrintForShell(const std::vector<Scenario>& scenarios) {
  for (const Scenario& scenario : scenarios) {
    std::printf("0\x1fscenario\x1f%s\x1f\x1f\n", scenario.title.c_str());
    for (const ScenarioStep& step : scenario.steps) {
      std::string words, escaped;
      for (const std::string& word : step.words) words += (words.empty() ? "" : " ") + word;
      for (const unsigned char byte : Utf8(step.text)) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        escaped += escape;
      }
      std::string lengths;
      if (step.verb == "clipboard") {
        const std::u16string_view text = std::u16string_view(step.text).substr(
            0, std::min(step.text.find(u'\0'), step.text.size()));
        std::size_t crlf = text.size();
        for (std::size_t i = 0; i < text.size(); ++i) {
          if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) ++crlf;
        }
        lengths = std::to_string(text.size()) + " " + std::to_string(crlf);
      }
      std::printf("%d\x1f%s\x1f%s\x1f%s\x1f%s\n", step.line, step.verb.c_str(), words.c_str(),
                  escaped.c_str(), lengths.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool shell = argc == 3 && std::string(argv[1]) == "--shell";
  if (argc != 2 && !shell) {
    std::fputs("usage: field_scenarios [--shell] TABLE\n", stderr);
    return 2;
  }
  try {
    const auto scenarios = dunmere::scenarios::ReadScenarios(argv[argc - 1]);
    if (shell) {
      PrintForShell(scenarios);
    } else {
      PrintJson(scenarios);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "field_scenarios: %s\n", failure.what());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
