// Controller: one player's input source, reduced to a console-style button mask each tick.
//
// held() is the mask of buttons down on the last poll, pressed() those that went down on it.
// Devices come from the platform's input port; the "No control" entry has no device at all.
#pragma once

#include <cstdint>
#include <string>

#include "platform/input_port.h"

namespace vk {

using Buttons = std::uint32_t;

namespace button {
inline constexpr Buttons A = 0x0001;
inline constexpr Buttons B = 0x0002;
inline constexpr Buttons C = 0x0004;
inline constexpr Buttons START = 0x0008;
inline constexpr Buttons X = 0x0010;
inline constexpr Buttons Y = 0x0020;
inline constexpr Buttons Z = 0x0040;
inline constexpr Buttons MODE = 0x0080;
inline constexpr Buttons UP = 0x0100;
inline constexpr Buttons DOWN = 0x0200;
inline constexpr Buttons LEFT = 0x0400;
inline constexpr Buttons RIGHT = 0x0800;
inline constexpr Buttons EXTRA1 = 0x1000;
inline constexpr Buttons EXTRA2 = 0x2000;
}  // namespace button

// Generic 0 (a device of no supported kind), Keyboard 2, Joystick 3, None 4 ("No control").
enum class ControllerKind : int { Generic = 0, Keyboard = 2, Joystick = 3, None = 4 };

class Controller {
 public:
  Controller(ControllerKind kind, std::string displayName, const platform::DeviceGuid& guid);
  virtual ~Controller() = default;
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  ControllerKind kind() const { return kind_; }
  const std::string& displayName() const { return displayName_; }
  const platform::DeviceGuid& instanceGuid() const { return instanceGuid_; }

  Buttons held() const { return held_; }
  Buttons pressed() const { return pressed_; }

  // Reads the device and records this tick's masks. False when the device could not be read.
  virtual bool poll();
  virtual bool acquire();
  virtual void unacquire();
  bool acquired() const { return acquired_; }
  // Prepares the device for use with the main window. False when the device refuses.
  virtual bool setCooperativeLevel() { return true; }

 protected:
  // The device's buttons this tick; an unacquired device reports nothing.
  virtual Buttons readButtons() { return 0; }

 private:
  ControllerKind kind_;
  std::string displayName_;
  platform::DeviceGuid instanceGuid_;
  Buttons held_ = 0;
  Buttons pressed_ = 0;
  bool acquired_ = false;
};

}  // namespace vk
