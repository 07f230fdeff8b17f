// Conversions into the joystick state's units shared by the input backends: raw axis values to
// -100..100 from the axis's rest position, hat bits to hundredths of a degree, the instance
// identity of each attached pad, and (for the browser's Gamepad API) a whole pad reading to the
// state and object list that the SDL backend gives for a pad of the same shape. No dependency on
// SDL or the browser, so everything here is tested natively.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/input_port.h"

namespace vk::platform {

// Derives the instance GUID of each pad from its model GUID and its ordinal among attached pads of
// the same model, in listing order (see docs/input.md).
std::vector<DeviceGuid> padInstanceGuids(const std::vector<DeviceGuid>& modelGuids);

// An axis reads as its movement away from its rest position (its value when the device was
// opened): -32768..32767 -> -100..100.
std::int32_t axisToPercent(std::int16_t raw, std::int16_t rest = 0);
// Hat bits (up 1, right 2, down 4, left 8) -> hundredths of a degree; HAT_CENTRED otherwise.
std::uint32_t hatToHundredths(std::uint8_t bits);

// A joystick's objects in the order the input layer lists them: axes (the first six X, Y, Z, Rx,
// Ry, Rz, the rest sliders), then hats, then buttons; names numbered from 1 for the player.
std::vector<JoystickObjectInfo> joystickObjects(int axes, int hats, int buttons);

// One reading of a browser game pad: axes in -1..1, buttons pressed or not. With the standard
// mapping, buttons 12..15 are the direction pad (up, down, left, right).
struct GamepadReading {
  bool standardMapping = false;
  std::vector<double> axes;
  std::vector<bool> buttons;
};

inline constexpr int kGamepadStateAxes = 8;  // six axes and two sliders
using GamepadRest = std::array<std::int16_t, kGamepadStateAxes>;

// An axis in -1..1 as the raw 16-bit value SDL would report.
std::int16_t gamepadAxisRaw(double value);
// The rest position of each axis, from a reading taken when the pad is opened.
GamepadRest gamepadRest(const GamepadReading& reading);
// The state the input layer reads. A standard pad's direction pad becomes hat 1 (as a pad's
// direction pad reads through SDL) and its other buttons are numbered on without a gap.
JoystickState gamepadState(const GamepadReading& reading, const GamepadRest& rest);
// The pad's objects in the state's order: axes, hats, buttons; a standard pad's with the controls
// of the standard layout on them (pad_layout.h).
std::vector<JoystickObjectInfo> gamepadObjects(int axes, int buttons, bool standardMapping);

}  // namespace vk::platform
