// The programs' command line: --headless, --ticks N, --help, --version.
#pragma once

#include <cstdint>
#include <string>

namespace vk {

struct CommandLine {
  bool headless = false;
  std::uint32_t ticks = 0;
  bool help = false;
  bool version = false;
  std::string error;  // non-empty when the arguments could not be understood
};

CommandLine parseCommandLine(int argc, const char* const* argv);
std::string usageText(const char* programName);

}  // namespace vk
