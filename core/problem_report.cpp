/*
 * Passes each report to the installed receiver when one is set; otherwise it prints the report
 * after the program name on standard error and flushes.
 */
#include "core/problem_report.h"

#include <cstdio>

#include "core/build_info.h"

namespace vk {

namespace {

ProblemReceiver g_receiver = nullptr;

}  // namespace

void reportProblem(const std::string& text) {
  if (g_receiver != nullptr) {
    g_receiver(text);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", BUILD.programName, text.c_str());
  std::fflush(stderr);
}

ProblemReceiver setProblemReceiver(ProblemReceiver receiver) {
  const ProblemReceiver previous = g_receiver;
  g_receiver = receiver;
  return previous;
}

}  // namespace vk
