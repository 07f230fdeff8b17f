// Headless dialogs: the Startup Settings dialog answers from the script.
#pragma once

#include "platform/dialog_port.h"

namespace vk::platform {

class HeadlessDialogs final : public DialogPort {
 public:
  bool startupSettingsOk = true;
  bool windowed = true;  // what the dialog chooses

  bool runStartupSettings(StartupChoices& choices) override {
    choices.windowed = windowed;
    return startupSettingsOk;
  }
};

}  // namespace vk::platform
