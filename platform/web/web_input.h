// Browser input: the keyboard (one device, its state kept from the page's key events by physical
// key, KeyboardEvent.code, through dom_key_codes to the set-1 scan codes), the mouse (listed, never
// read) and every connected game pad through the Gamepad API, read into the same joystick state
// as the SDL backend's pads (joystick_units). A pad's model identity is derived from its id text.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/input_port.h"

namespace vk::platform {

class WebInput final : public InputPort {
 public:
  bool start() override;
  void stop() override;
  bool enumerate(std::vector<InputDeviceInfo>& devices) override;
  std::unique_ptr<InputDevice> open(const InputDeviceInfo& info) override;

  // The display feeds the keyboard state from the page's key events.
  void setKey(int scanCode, bool down);
  void releaseAllKeys();
  const std::array<bool, KEYBOARD_STATE_SIZE>& keys() const { return keys_; }

 private:
  struct PadSlot {
    DeviceGuid guid;
    int index;  // in navigator.getGamepads()
  };
  bool started_ = false;
  std::array<bool, KEYBOARD_STATE_SIZE> keys_{};
  std::vector<PadSlot> pads_;
};

// The 16-byte model identity of a pad from its Gamepad.id text (two FNV-1a hashes).
DeviceGuid gamepadModelGuid(const std::string& id);

}  // namespace vk::platform
