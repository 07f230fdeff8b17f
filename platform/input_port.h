// Keyboards and game controllers as the operating system lists them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vk::platform {

enum class InputDeviceKind { Keyboard, Joystick };

using DeviceGuid = std::array<std::uint8_t, 16>;

// The keyboard has one fixed identity.
inline constexpr DeviceGuid KEYBOARD_GUID = {0x6F, 0x1D, 0x2A, 0x5E, 0x00, 0x00, 0x00, 0x00,
                                             0x00, 0x00, 0x00, 0x00, 0x4B, 0x45, 0x59, 0x42};

struct InputDeviceInfo {
  InputDeviceKind kind = InputDeviceKind::Keyboard;
  std::string name;
  DeviceGuid instanceGuid{};
};

class InputPort {
 public:
  virtual ~InputPort() = default;
  // Starts the input service. False when it is not available.
  virtual bool start() = 0;
  virtual void stop() = 0;
  // Lists the attached devices, keyboard first. False when the listing fails.
  virtual bool enumerate(std::vector<InputDeviceInfo>& devices) = 0;
};

}  // namespace vk::platform
