// Collects what the program reports (core/problem_report.h) while it lives, instead of standard
// error, so a test can check that a failure was reported and how.
#pragma once

#include <string>
#include <vector>

#include "core/problem_report.h"

namespace vk::testing_support {

class ReportedProblems {
 public:
  ReportedProblems() : previous_(setProblemReceiver(&collect)) { lines().clear(); }
  ~ReportedProblems() { setProblemReceiver(previous_); }
  ReportedProblems(const ReportedProblems&) = delete;
  ReportedProblems& operator=(const ReportedProblems&) = delete;

  const std::vector<std::string>& all() const { return lines(); }
  // Whether a report contains the text.
  bool mention(const std::string& text) const {
    for (const std::string& line : lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void clear() { lines().clear(); }

 private:
  static std::vector<std::string>& lines() {
    static std::vector<std::string> collected;
    return collected;
  }
  static void collect(const std::string& text) { lines().push_back(text); }

  ProblemReceiver previous_;
};

}  // namespace vk::testing_support
