// Input devices whose behaviour is the same in every backend that reads a live keyboard: the
// keyboard device (acquisition, the 256-byte state by scan code, key names), which a backend
// completes with where the pressed keys come from, and the listed-only device (the mouse: shown to
// the player, read by no controller).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_port.h"

namespace vk::platform {

class KeyboardDevice : public InputDevice {
 public:
  bool setCooperativeLevel(const CooperativeLevel& level) override;
  PollResult acquire() override;
  bool unacquire() override;
  PollResult poll() override;
  // KEYBOARD_STATE_SIZE bytes, 0x80 for each key down, while acquired.
  bool readState(void* buffer, std::size_t size) override;
  std::string keyName(int scanCode) const override;
  std::vector<JoystickObjectInfo> objects() const override { return {}; }

 protected:
  // Marks the keys that are down (0x80) in a zeroed state of KEYBOARD_STATE_SIZE bytes.
  virtual void markKeysDown(std::uint8_t* state) const = 0;

 private:
  bool acquired_ = false;
};

class ListedOnlyDevice final : public InputDevice {
 public:
  bool setCooperativeLevel(const CooperativeLevel& level) override;
  PollResult acquire() override { return PollResult::Ok; }
  bool unacquire() override { return true; }
  PollResult poll() override { return PollResult::Failed; }
  bool readState(void*, std::size_t) override { return false; }
  std::string keyName(int) const override { return ""; }
  std::vector<JoystickObjectInfo> objects() const override { return {}; }
};

}  // namespace vk::platform
