// SDL dialogs. The Startup Settings dialog has no drawing yet: the current choices are taken as
// confirmed, so the game starts in the mode it was given.
#pragma once

#include "platform/dialog_port.h"

namespace vk::platform {

class SdlDialogs final : public DialogPort {
 public:
  bool runStartupSettings(StartupChoices&) override { return true; }
};

}  // namespace vk::platform
