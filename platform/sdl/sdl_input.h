// SDL input devices: the keyboard (one device for all keyboards), the mouse (listed, never read)
// and every attached joystick or game pad through SDL's raw joystick API. Instance GUIDs of pads
// follow the rule in docs/input.md. Also a virtual pad for tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_port.h"
#include "platform/joystick_units.h"

namespace vk::platform {

class SdlInput final : public InputPort {
 public:
  bool start() override;
  void stop() override;
  bool enumerate(std::vector<InputDeviceInfo>& devices) override;
  std::unique_ptr<InputDevice> open(const InputDeviceInfo& info) override;

  // Keys held down by a test in addition to what SDL reports (SDL's key state cannot be set from
  // outside), indexed by scan code.
  std::array<bool, KEYBOARD_STATE_SIZE> injectedKeys{};

 private:
  struct PadSlot {
    DeviceGuid guid;
    int deviceIndex;
  };
  bool started_ = false;
  std::vector<PadSlot> pads_;  // from the last enumerate()
};

// A virtual joystick attached through SDL for tests; detached when destroyed. Hat bits as SDL's:
// up 1, right 2, down 4, left 8.
class VirtualPad {
 public:
  VirtualPad(int axes, int buttons, int hats);
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  bool attached() const { return joystick_ != nullptr; }
  void setAxis(int axis, std::int16_t value);
  void setButton(int button, bool down);
  void setHat(int hat, std::uint8_t bits);

 private:
  int deviceIndex_ = -1;
  void* joystick_ = nullptr;
};

}  // namespace vk::platform
