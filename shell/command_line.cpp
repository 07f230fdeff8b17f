#include "shell/command_line.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "shell/practice.h"

namespace vk {

namespace {

// A whole number in [low, high] from the next argument; false (with the error set) otherwise.
bool readNumber(int argc, const char* const* argv, int& i, std::uint32_t low, std::uint32_t high,
                std::uint32_t& out, CommandLine& line) {
  const char* option = argv[i];
  if (i + 1 >= argc) {
    line.error = std::string(option) + " needs a number";
    return false;
  }
  const char* value = argv[++i];
  const char* end = value + std::strlen(value);
  std::uint32_t number = 0;
  const auto [ptr, ec] = std::from_chars(value, end, number);
  if (ec != std::errc() || ptr != end || number < low || number > high) {
    line.error = std::string(option) + " needs a whole number from " + std::to_string(low) +
                 " to " + std::to_string(high) + ", not '" + value + "'";
    return false;
  }
  out = number;
  return true;
}

// A whole number of pixels from the next argument (a start may lie off the screen's edges).
bool readPixel(int argc, const char* const* argv, int& i, int& out, CommandLine& line) {
  if (i + 1 >= argc) {
    line.error = "--start-at needs X and Y";
    return false;
  }
  const char* value = argv[++i];
  const char* end = value + std::strlen(value);
  int number = 0;
  const auto [ptr, ec] = std::from_chars(value, end, number);
  if (ec != std::errc() || ptr != end || number < -START_AT_LIMIT || number > START_AT_LIMIT) {
    line.error = std::string("--start-at needs whole numbers of pixels from -") +
                 std::to_string(START_AT_LIMIT) + " to " + std::to_string(START_AT_LIMIT) +
                 ", not '" + value + "'";
    return false;
  }
  out = number;
  return true;
}

}  // namespace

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
    } else if (std::strcmp(arg, "--replay2") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        line.error = "--replay2 needs a recording file";
        return line;
      }
      line.replay2File = argv[++i];
    } else if (std::strcmp(arg, "--host") == 0) {
      line.host = true;
      if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') {
        std::uint32_t port = 0;
        if (!readNumber(argc, argv, i, 1, 65535, port, line)) return line;
        line.port = static_cast<std::uint16_t>(port);
      }
    } else if (std::strcmp(arg, "--join") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        line.error = "--join needs a host (HOST or HOST:PORT)";
        return line;
      }
      std::string where = argv[++i];
      const std::size_t colon = where.rfind(':');
      if (colon != std::string::npos) {
        const std::string digits = where.substr(colon + 1);
        std::uint32_t port = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || port < 1 ||
            port > 65535) {
          line.error = "--join needs a port from 1 to 65535 after the colon, not '" + digits + "'";
          return line;
        }
        line.port = static_cast<std::uint16_t>(port);
        where.resize(colon);
      }
      if (where.empty()) {
        line.error = "--join needs a host (HOST or HOST:PORT)";
        return line;
      }
      line.join = where;
    } else if (std::strcmp(arg, "--delay") == 0) {
      std::uint32_t delay = 0;
      if (!readNumber(argc, argv, i, 0, 8, delay, line)) return line;
      line.inputDelay = static_cast<int>(delay);
    } else if (std::strcmp(arg, "--data") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        line.error = "--data needs a folder";
        return line;
      }
      line.dataFolder = argv[++i];
    } else if (std::strcmp(arg, "--ticks") == 0) {
      if (!readNumber(argc, argv, i, 1, UINT32_MAX, line.ticks, line)) return line;
    } else if (std::strcmp(arg, "--stage") == 0) {
      std::uint32_t stage = 0;
      if (!readNumber(argc, argv, i, 0, 255, stage, line)) return line;
      line.stage = static_cast<int>(stage);
    } else if (std::strcmp(arg, "--stage-file") == 0 && STAGE_FILES_AVAILABLE) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        line.error = "--stage-file needs a stage description file";
        return line;
      }
      line.stageFile = argv[++i];
    } else if (std::strcmp(arg, "--start-at") == 0 && STAGE_FILES_AVAILABLE) {
      if (!readPixel(argc, argv, i, line.startX, line) ||
          !readPixel(argc, argv, i, line.startY, line)) {
        return line;
      }
      line.startAt = true;
    } else if (std::strcmp(arg, "--players") == 0) {
      std::uint32_t players = 0;
      if (!readNumber(argc, argv, i, 1, 2, players, line)) return line;
      line.players = static_cast<int>(players);
    } else if (std::strcmp(arg, "--capture") == 0) {
      FrameCaptureRequest capture;
      if (!readNumber(argc, argv, i, 1, UINT32_MAX, capture.tick, line)) return line;
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        line.error = "--capture needs a tick and a file";
        return line;
      }
      capture.path = argv[++i];
      line.captures.push_back(std::move(capture));
    } else if (std::strcmp(arg, "--show-collision") == 0) {
      line.showCollision = true;
    } else if (std::strcmp(arg, "--no-practice") == 0) {
      line.practice = false;
    } else if (std::strcmp(arg, "--practice-log") == 0) {
      line.practiceLog = true;
    } else {
      line.error = std::string("unknown option '") + arg + "'";
      return line;
    }
  }
  const bool stageFile = !line.stageFile.empty();
  if (line.players == 2 && line.stage < 0 && !stageFile) {
    line.error = "--players needs --stage or --stage-file";
  }
  if (stageFile && line.stage >= 0) line.error = "--stage and --stage-file exclude each other";
  if (line.startAt && !stageFile) line.error = "--start-at needs --stage-file";
  if (!line.replay2File.empty() && (line.stage < 0 || line.players != 2)) {
    line.error = "--replay2 needs --stage and --players 2";
  }
  if (line.host && line.stage < 0) line.error = "--host needs --stage";
  if (!line.join.empty() && line.stage >= 0) line.error = "--join plays the host's stage: no --stage";
  if (line.host && !line.join.empty()) line.error = "--host and --join cannot go together";
  const bool online = line.host || !line.join.empty();
  // Online, a recording may play the local player (whichever number it has); without a window
  // nobody can play live, so --headless takes one. The far player comes from the network.
  if (online && line.headless && line.replayFile.empty()) {
    line.error = "online play needs a window or a recording to play (--headless needs --replay)";
  }
  if (online && !line.replay2File.empty()) {
    line.error = "online the other player comes from the network: no --replay2";
  }
  if (line.headless && !line.captures.empty()) {
    line.error = "--capture needs a window: it reads the drawn frame back, and --headless draws none";
  }
  if (line.headless && line.settings == SettingsChoice::Ask) line.settings = SettingsChoice::Window;
  return line;
}

std::string usageText(const char* programName) {
  return std::string("usage: ") + programName +
         " [--headless] [--window | --fullscreen] [--replay FILE] [--ticks N] [--data DIR]"
         " [--stage N | --stage-file FILE [--start-at X Y]] [--players 2] [--show-collision]"
         " [--no-practice] [--practice-log] [--capture N FILE] [--help] [--version]"
         " [--host [PORT] --stage N | --join HOST[:PORT]] [--delay N] [--replay2 FILE]\n"
         "  --headless     run without a window, sound or input devices (implies --window)\n"
         "  --window       skip the settings dialog and play in a window\n"
         "  --fullscreen   skip the settings dialog and play full screen\n"
         "  --replay FILE  player 1 plays back a recording (an Input Record .VKR file)\n"
         "  --replay2 FILE with --stage and --players 2: player 2 plays back a recording\n"
         "  --ticks N      close normally after N game ticks (60 per second)\n"
         "  --stage N      start stage N at once, skipping the front end; the program ends when\n"
         "                 the stage is left (with --replay, player 1 replays from its first tick)\n"
         "  --players 2    with --stage or --stage-file: player 2 joins\n" +
         std::string(STAGE_FILES_AVAILABLE
                         ? "  --stage-file FILE  build the stage description FILE (a .stage file) and\n"
                           "                 play it; saving the file while it plays rebuilds it and\n"
                           "                 starts it again; errors end the program with FILE:LINE\n"
                           "  --start-at X Y  with --stage-file: player 1 starts at X Y (the stage's\n"
                           "                 screen pixels) instead of the description's first start\n"
                         : "") +
         "  --show-collision  draw the terrain's collision lines and the sensor probes over the stage\n"
         "  --no-practice  no rewind, save states, pause, frame advance, slow motion or button\n"
         "                 display (the keys below)\n"
         "  --practice-log print a line for each tick of a played stage shown (run, rewound to\n"
         "                 or loaded) with its state's fingerprint, and each practice message\n"
         "  --data DIR     read the game's data from DIR instead of searching for it\n"
         "  --capture N FILE  write the frame drawn after N ticks to FILE (binary PPM, RGB); may\n"
         "                 be given more than once; needs a window (not with --headless), and a\n"
         "                 capture that fails, or is not reached, makes the run exit with 1\n"
         "  --host [PORT]  with --stage N: wait for a player to join online (port 7730 unless\n"
         "                 given), then play the stage together, this side as player 1\n"
         "  --join HOST[:PORT]  play online with the program hosting at HOST, as player 2\n"
         "  --delay N      online: the input delay in ticks, 0 to 8 (default 2; the host's counts)\n"
         "                 Online, --replay FILE plays this side's player from the recording (then\n"
         "                 --headless may be given, and --ticks counts the ticks the stage runs)\n"
         "  --help         show this text and where data, settings and recordings are\n"
         "  --version      show the program's version\n"
         "Practice keys, while a stage is played (not in the attract demo, not online):\n" +
         practiceKeysText() +
         "Online: F5 shows or hides the round-trip time and the rollbacks per second.\n";
}

}  // namespace vk
