// Start-up and shutdown of the whole program, in one place.
//
// Start-up order: caption text, object heap, input system, player files, default controllers,
// Startup Settings dialog, main window, sound, caption, controllers' window binding, engine hooks,
// rendering device, scene system; then the main loop. Shutdown runs in reverse: scenes, sound,
// player files, input devices, object heap. A failing step throws a StartupError code that one
// handler turns into a message box and a partial teardown; the program then returns -1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/frame_capture.h"

namespace vk {

struct StartupError {
  int code;
};

struct GameOptions {
  std::uint32_t tickLimit = 0;  // close normally after this many ticks (0: run until closed)
  SettingsChoice settings = SettingsChoice::Ask;  // Ask shows the Startup Settings dialog
  std::vector<std::uint8_t> replay;  // a validated recording that drives player 1 (empty: none)
  std::vector<std::uint8_t> replay2;  // one that drives player 2 (with a stage for two players)
  int stage = -1;                    // start this stage directly; leaving it ends the program
  bool twoPlayers = false;           // with stage: player 2 joins
  bool showCollision = false;        // draw the collision view over the stage
  std::vector<FrameCaptureRequest> captures;  // frames written to files (shell/frame_capture.h)
};

// "Veskorun   Version 1.00 Build 5943" for this build.
std::string captionBaseText();

// Runs the program on the installed platform; returns the process exit code.
int runGame(const GameOptions& options);

}  // namespace vk
