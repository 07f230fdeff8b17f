// Test platform: the headless platform with its input or dialog port replaced by another
// backend's (SDL's pads, SDL's ImGui dialogs, the browser's Gamepad API), the other services
// staying headless.
#pragma once

#include "platform/headless/headless_platform.h"

namespace vk::testing_support {

class MixedPlatform final : public platform::Platform {
 public:
  // A null port keeps the headless one.
  MixedPlatform(platform::HeadlessPlatform& os, platform::InputPort* input,
                platform::DialogPort* dialogs)
      : os_(os), input_(input), dialogs_(dialogs) {}
  const char* name() const override { return "mixed"; }
  platform::System& system() override { return os_.systemPort; }
  platform::Display& display() override { return os_.videoPort; }
  platform::GraphicsPort& graphics() override { return os_.videoPort; }
  platform::AudioPort& audio() override { return os_.audioPort; }
  platform::InputPort& input() override { return input_ != nullptr ? *input_ : os_.inputPort; }
  platform::DialogPort& dialogs() override {
    return dialogs_ != nullptr ? *dialogs_ : os_.dialogPort;
  }

 private:
  platform::HeadlessPlatform& os_;
  platform::InputPort* input_;
  platform::DialogPort* dialogs_;
};

}  // namespace vk::testing_support
