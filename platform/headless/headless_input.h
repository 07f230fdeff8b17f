// Headless input devices: a scripted device list (one keyboard by default) that can fail.
#pragma once

#include <vector>

#include "platform/input_port.h"

namespace vk::platform {

class HeadlessInput final : public InputPort {
 public:
  HeadlessInput();

  bool failStart = false;
  bool failEnumeration = false;
  std::vector<InputDeviceInfo> devices;

  bool start() override;
  void stop() override { started_ = false; }
  bool enumerate(std::vector<InputDeviceInfo>& list) override;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace vk::platform
