// SDL input devices: the keyboard and every attached joystick or game pad.
#pragma once

#include "platform/input_port.h"

namespace vk::platform {

class SdlInput final : public InputPort {
 public:
  bool start() override;
  void stop() override;
  bool enumerate(std::vector<InputDeviceInfo>& devices) override;

 private:
  bool started_ = false;
};

}  // namespace vk::platform
