// SDL input devices: the keyboard (one device for all keyboards), the mouse (listed, never read)
// and every attached joystick or game pad through SDL's raw joystick API. Instance GUIDs of pads
// follow the rule in docs/input.md. A pad that SDL's game controller layer knows (its database,
// SDL_GAMECONTROLLERCONFIG, mappings added through addPadMappings) lists its objects with the pad
// controls on them. A pad that was pulled out is opened again when a pad of its model comes back.
// Also a virtual pad for tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
  // The port must outlive the devices it opened.
  std::unique_ptr<InputDevice> open(const InputDeviceInfo& info) override;
  int addPadMappings(const std::string& text) override;

  // True when one of this port's open pads reads the SDL joystick with this instance id.
  bool padInUse(std::int32_t instanceId) const;
  void notePadOpened(std::int32_t instanceId);
  void notePadClosed(std::int32_t instanceId);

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
  std::vector<std::int32_t> openPads_;  // SDL instance ids of the pads open now
};

// A virtual joystick attached through SDL for tests; detached when destroyed. Hat bits as SDL's:
// up 1, right 2, down 4, left 8.
class VirtualPad {
 public:
  VirtualPad(int axes, int buttons, int hats);
  // A pad SDL knows as a game controller, with SDL's layout for virtual pads: buttons 0 A, 1 B,
  // 2 X, 3 Y, 4 Back, 5 Guide, 6 Start, 7 and 8 the stick buttons, 9 and 10 the shoulders, 11..14
  // the direction pad (up, down, left, right); axes 0..3 the sticks, 4 and 5 the triggers.
  static std::unique_ptr<VirtualPad> gameController(const char* name);
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  bool attached() const { return joystick_ != nullptr; }
  void setAxis(int axis, std::int16_t value);
  void setButton(int button, bool down);
  void setHat(int hat, std::uint8_t bits);
  // Pulls the pad out; attach() puts it back (as a new device, as SDL sees a replugged pad).
  void detach();
  void attach();

 private:
  VirtualPad() = default;
  int axes_ = 0, buttons_ = 0, hats_ = 0;
  bool gameController_ = false;
  std::string name_;
  int deviceIndex_ = -1;
  void* joystick_ = nullptr;
};

}  // namespace vk::platform
