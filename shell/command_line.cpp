#include "shell/command_line.h"

#include <charconv>
#include <cstring>

namespace vk {

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--headless") == 0) {
      line.headless = true;
    } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      line.help = true;
    } else if (std::strcmp(arg, "--version") == 0) {
      line.version = true;
    } else if (std::strcmp(arg, "--window") == 0) {
      line.settings = SettingsChoice::Window;
    } else if (std::strcmp(arg, "--fullscreen") == 0) {
      line.settings = SettingsChoice::FullScreen;
    } else if (std::strcmp(arg, "--replay") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        line.error = "--replay needs a recording file";
        return line;
      }
      line.replayFile = argv[++i];
    } else if (std::strcmp(arg, "--data") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        line.error = "--data needs a folder";
        return line;
      }
      line.dataFolder = argv[++i];
    } else if (std::strcmp(arg, "--ticks") == 0) {
      if (i + 1 >= argc) {
        line.error = "--ticks needs a number";
        return line;
      }
      const char* value = argv[++i];
      const char* end = value + std::strlen(value);
      std::uint32_t ticks = 0;
      const auto [ptr, ec] = std::from_chars(value, end, ticks);
      if (ec != std::errc() || ptr != end || ticks == 0) {
        line.error = std::string("--ticks needs a positive whole number, not '") + value + "'";
        return line;
      }
      line.ticks = ticks;
    } else {
      line.error = std::string("unknown option '") + arg + "'";
      return line;
    }
  }
  if (line.headless && line.settings == SettingsChoice::Ask) line.settings = SettingsChoice::Window;
  return line;
}

std::string usageText(const char* programName) {
  return std::string("usage: ") + programName +
         " [--headless] [--window | --fullscreen] [--replay FILE] [--ticks N] [--data DIR]"
         " [--help] [--version]\n"
         "  --headless     run without a window, sound or input devices (implies --window)\n"
         "  --window       skip the settings dialog and play in a window\n"
         "  --fullscreen   skip the settings dialog and play full screen\n"
         "  --replay FILE  player 1 plays back a recording (an Input Record .VKR file)\n"
         "  --ticks N      close normally after N game ticks (60 per second)\n"
         "  --data DIR     read the game's data from DIR instead of searching for it\n"
         "  --help         show this text and where data, settings and recordings are\n"
         "  --version      show the program's version\n";
}

}  // namespace vk
