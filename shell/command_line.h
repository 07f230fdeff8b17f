// The programs' command line: --headless, --ticks N, --window, --fullscreen, --replay FILE,
// --replay2 FILE, --stage N, --stage-file FILE, --start-at X Y, --players N, --show-collision,
// --no-practice, --practice-log, --data DIR, --capture N FILE, --host [PORT], --join HOST[:PORT],
// --delay N, --help, --version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/frame_capture.h"

namespace vk {

// How the Startup Settings dialog is answered.
enum class SettingsChoice { Ask, Window, FullScreen };

struct CommandLine {
  bool headless = false;
  SettingsChoice settings = SettingsChoice::Ask;  // --headless alone implies Window
  std::string replayFile;                          // --replay: drives player 1
  std::string replay2File;                         // --replay2: drives player 2
  bool host = false;         // --host: wait for a program to join online (needs --stage)
  std::uint16_t port = 0;    // --host PORT, --join HOST:PORT (0: the default port)
  std::string join;          // --join: the host to play with online
  int inputDelay = 2;        // --delay: online input delay in ticks
  std::uint32_t ticks = 0;
  int stage = -1;            // --stage: start this stage directly (-1: the front end)
  std::string stageFile;     // --stage-file: play this stage description (native programs)
  bool startAt = false;      // --start-at X Y: player 1's start in the stage file's screen pixels
  int startX = 0;
  int startY = 0;
  int players = 1;           // --players: 1 or 2, with --stage or --stage-file
  bool showCollision = false;  // --show-collision: terrain lines and probe points over the stage
  bool practice = true;        // --no-practice: no rewind, save states, pause or frame advance
  bool practiceLog = false;    // --practice-log: each shown tick of a played stage on stdout
  std::string dataFolder;                          // --data: the data folder, no search
  std::vector<FrameCaptureRequest> captures;       // --capture, in the order given
  bool help = false;
  bool version = false;
  std::string error;  // non-empty when the arguments could not be understood
};

// --start-at accepts coordinates within this many pixels of the screen's corner.
inline constexpr int START_AT_LIMIT = 4096;

// Whether this program can play stage files (the browser build cannot: no painter there).
#ifdef __EMSCRIPTEN__
inline constexpr bool STAGE_FILES_AVAILABLE = false;
#else
inline constexpr bool STAGE_FILES_AVAILABLE = true;
#endif

CommandLine parseCommandLine(int argc, const char* const* argv);
std::string usageText(const char* programName);

}  // namespace vk
