// pad_check: the input system over the browser's game pads, with the page's synthetic standard
// gamepad (synthetic_pad.js: its bottom face button, Start and the direction pad's up held). Writes
// what "Setup..." would show for each of the pad's bindings, one "slot N: text" line per slot, the
// mask one poll reads and the size of the bindings file written at the end.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "input/config_files.h"
#include "input/input_system.h"
#include "platform/headless/headless_platform.h"
#include "platform/web/web_input.h"
#include "tests/support/mixed_platform.h"

int main() {
  using namespace vk;
  platform::HeadlessPlatform os;
  platform::WebInput pads;
  testing_support::MixedPlatform mixed(os, &pads, nullptr);
  platform::install(&mixed);
  if (!InputSystem::start()) {
    std::printf("input did not start\n");
    return 1;
  }
  Controller* pad = InputSystem::firstOfKind(ControllerKind::Joystick);
  if (pad == nullptr) {
    std::printf("no pad listed\n");
    return 1;
  }
  std::printf("pad: %s\n", pad->displayName().c_str());
  for (int slot = 0; slot < BINDING_SLOTS; ++slot)
    std::printf("slot %d: %s\n", slot, bindingText(*pad, pad->bindingOf(slot)).c_str());
  InputSystem::setPlayer(0, pad);
  pad->acquire();
  InputSystem::pollPlayers();
  std::printf("held: 0x%04x\n", static_cast<unsigned>(pad->held()));
  const std::string name = pad->displayName();
  InputSystem::stop();
  std::error_code error;
  std::printf("file: %ju bytes\n",
              static_cast<std::uintmax_t>(std::filesystem::file_size(deviceFilePath(name), error)));
  platform::install(nullptr);
  return 0;
}
