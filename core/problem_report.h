// Problems the person running the program should hear about: a data file that cannot be used, a
// settings file that cannot be saved, a stage that cannot be set up. Each is one line on standard
// error, "<program>: <text>", naming the file and the reason; the game itself goes on as its rules
// say (a fallback scene, defaults, no recording).
#pragma once

#include <string>

namespace vk {

void reportProblem(const std::string& text);

// Where reports go instead of standard error (tests collect them); nullptr restores standard
// error. Returns the previous receiver.
using ProblemReceiver = void (*)(const std::string& text);
ProblemReceiver setProblemReceiver(ProblemReceiver receiver);

}  // namespace vk
