// The modal settings dialogs shown before and outside the game.
#pragma once

namespace vk::platform {

// Choices the Startup Settings dialog edits.
struct StartupChoices {
  bool windowed = true;
};

class DialogPort {
 public:
  virtual ~DialogPort() = default;
  // Runs the Startup Settings dialog; true when confirmed with OK.
  virtual bool runStartupSettings(StartupChoices& choices) = 0;
};

}  // namespace vk::platform
