/*
 * Implements the shared keyboard device, whose acquire never fails and whose state is a zeroed
 * 256-byte buffer filled by the backend's markKeysDown, and the window check of the listed-only
 * device.
 */
#include "platform/input_devices.h"

#include <cstring>

#include "platform/key_table.h"

namespace vk::platform {

bool KeyboardDevice::setCooperativeLevel(const CooperativeLevel& level) {
  // Refused only when no window is named; exclusive and foreground are not checked.
  return level.window != InputWindow::None;
}

PollResult KeyboardDevice::acquire() {
  acquired_ = true;
  return PollResult::Ok;
}

bool KeyboardDevice::unacquire() {
  acquired_ = false;
  return true;
}

PollResult KeyboardDevice::poll() { return acquired_ ? PollResult::Ok : PollResult::InputLost; }

bool KeyboardDevice::readState(void* buffer, std::size_t size) {
  if (!acquired_ || size != KEYBOARD_STATE_SIZE) return false;
  auto* state = static_cast<std::uint8_t*>(buffer);
  // Zeroing first lets markKeysDown set only the keys that are down.
  std::memset(state, 0, size);
  markKeysDown(state);
  return true;
}

std::string KeyboardDevice::keyName(int scanCode) const { return scanCodeName(scanCode); }

bool ListedOnlyDevice::setCooperativeLevel(const CooperativeLevel& level) {
  return level.window != InputWindow::None;
}

}  // namespace vk::platform
