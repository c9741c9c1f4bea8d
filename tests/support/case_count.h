// How many cases a differential test runs, and the bookkeeping that keeps a
// differential test from passing having checked nothing: every case planned
// must run, every mismatch fails (the first ten are described), and each
// edge class that the test aims at must be reached by its share of the
// cases, as TestFloat reports its coverage. Test code only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dunmere::testing {

// A CI-sized default (a tenth of it under an emulator, an eighth of it in
// the sanitizer build, where each case costs some fifteen times as much and
// what is sought is a path that misbehaves, which the edge classes make the
// cases reach, not a digit, which the full count checks in the other
// builds), or DUNMERE_DIFFERENTIAL_CASES for a long run. A value that is no
// positive count is a usage error: the test fails rather than run nothing.
inline long CaseCount(long ciDefault) {
#if defined(DUNMERE_EMULATED)
  ciDefault /= 10;
#elif defined(DUNMERE_SANITIZED)
  ciDefault /= 8;
#endif
  const char* text = std::getenv("DUNMERE_DIFFERENTIAL_CASES");
  if (text == nullptr) return ciDefault;
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || count <= 0) {
    ADD_FAILURE() << "DUNMERE_DIFFERENTIAL_CASES=\"" << text << "\" is no positive count of cases";
    return 0;
  }
  return count;
}

// Whether the long runs (exhaustive checks of hours) are asked for:
// DUNMERE_DIFFERENTIAL_CASES set, as for a long differential run.
inline bool LongRun() { return std::getenv("DUNMERE_DIFFERENTIAL_CASES") != nullptr; }

class Differential {
 public:
  // An edge class: its name and the least share of the cases that must reach
  // it (0: counted and reported only).
  struct Edge {
    const char* name;
    double leastShare;
  };

  Differential(long ciDefault, std::initializer_list<Edge> edges)
      : planned_(CaseCount(ciDefault)), edges_(edges), reached_(edges.size(), 0) {}

  Differential(const Differential&) = delete;
  Differential& operator=(const Differential&) = delete;

  // Reports the counts, then fails below the plan or an edge class's share.
  ~Differential() {
    std::string report = std::to_string(ran_) + " cases";
    for (std::size_t i = 0; i < edges_.size(); ++i) {
      report +=
          std::string(i == 0 ? "; " : ", ") + edges_[i].name + " " + std::to_string(reached_[i]);
    }
    std::printf("[ coverage ] %s\n", report.c_str());
    ::testing::Test::RecordProperty("coverage", report);
    EXPECT_GT(ran_, 0) << "no case ran";
    EXPECT_EQ(ran_, planned_) << "cases planned but not run";
    EXPECT_EQ(mismatches_, 0) << "of " << ran_ << " cases";
    for (std::size_t i = 0; i < edges_.size(); ++i) {
      // A share of 0 only reports the count; any other asks for one case at least.
      if (edges_[i].leastShare == 0) continue;
      const auto least =
          static_cast<long>(std::ceil(edges_[i].leastShare * static_cast<double>(ran_)));
      EXPECT_GE(reached_[i], std::max(least, 1L))
          << "the cases reached the edge class \"" << edges_[i].name << "\" too rarely";
    }
  }

  // The count of cases to run.
  long Planned() const { return planned_; }

  // Counts one case that ran, with the edge classes that it reached, in the
  // order given to the constructor.
  void Ran(std::initializer_list<bool> reached = {}) {
    ++ran_;
    if (reached.size() != reached_.size()) {
      ADD_FAILURE() << reached.size() << " edge classes told, " << reached_.size() << " named";
      return;
    }
    std::size_t i = 0;
    for (const bool edge : reached) reached_[i++] += edge;
  }

  // Counts a mismatch; true for the first ten, which the caller describes.
  bool Mismatch() { return ++mismatches_ <= 10; }

 private:
  long planned_;
  long ran_ = 0;
  long mismatches_ = 0;
  std::vector<Edge> edges_;
  std::vector<long> reached_;
};

}  // namespace dunmere::testing
