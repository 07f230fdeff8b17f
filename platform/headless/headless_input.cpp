#include "platform/headless/headless_input.h"

namespace vk::platform {

HeadlessInput::HeadlessInput() {
  InputDeviceInfo keyboard;
  keyboard.kind = InputDeviceKind::Keyboard;
  keyboard.name = "Keyboard";
  keyboard.instanceGuid = KEYBOARD_GUID;
  devices.push_back(keyboard);
}

bool HeadlessInput::start() {
  if (failStart) return false;
  started_ = true;
  return true;
}

bool HeadlessInput::enumerate(std::vector<InputDeviceInfo>& list) {
  if (failEnumeration) return false;
  list = devices;
  return true;
}

}  // namespace vk::platform
