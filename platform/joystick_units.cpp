/*
 * Converts raw pad input into the joystick state's units and lists a pad's objects. Axes become
 * -100..100 from a rest position, hat bits become hundredths of a degree, and each pad's instance
 * GUID comes from its model GUID plus its ordinal among pads of the same model. For browser pads,
 * gamepadRest is taken once at open and passed to each gamepadState call, and gamepadObjects works
 * out the same axis, hat and button counts as gamepadState.
 */
#include "platform/joystick_units.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/pad_layout.h"

namespace vk::platform {

namespace {

constexpr int kDpadFirst = 12;  // standard mapping: up, down, left, right
constexpr int kDpadButtons = 4;

// True only for buttons 12..15 of a standard pad that has all four, the same condition hasDpadHat
// checks, so the buttons skipped here are exactly those reported as hat 1.
bool isDpadButton(const GamepadReading& reading, int button) {
  return reading.standardMapping && button >= kDpadFirst && button < kDpadFirst + kDpadButtons &&
         static_cast<int>(reading.buttons.size()) >= kDpadFirst + kDpadButtons;
}

bool hasDpadHat(bool standardMapping, int buttons) {
  return standardMapping && buttons >= kDpadFirst + kDpadButtons;
}

}  // namespace

std::int32_t axisToPercent(std::int16_t raw, std::int16_t rest) {
  // Each side of the rest position spans its own travel to the end of the range, so a centred
  // stick keeps the plain scale and a trigger resting at one end reaches 100 at the other.
  const double offset = static_cast<double>(raw) - rest;
  // Trace: rest 0 and raw 16384 give 16384*100/32767 = 50; a trigger resting at -32768 has 65535
  // of upward travel, so raw 32767 reads 100.
  const double travel = offset >= 0 ? 32767.0 - rest : 32767.0 + rest;
  if (travel <= 0) return 0;
  const long value = std::lround(offset * 100.0 / travel);
  // The negative side can reach one step past its travel (raw -32768 against 32767 + rest), so the
  // quotient can pass -100 slightly; the clamp holds -100..100.
  return static_cast<std::int32_t>(std::clamp(value, -100L, 100L));
}

std::uint32_t hatToHundredths(std::uint8_t bits) {
  // Clockwise from up in steps of 4500: 3 (up and right) is 4500, 12 (down and left) is 22500;
  // opposing pairs such as 5 fall to the default.
  switch (bits) {
    case 1: return 0;
    case 3: return 4500;
    case 2: return 9000;
    case 6: return 13500;
    case 4: return 18000;
    case 12: return 22500;
    case 8: return 27000;
    case 9: return 31500;
    default: return HAT_CENTRED;  // centred, or an impossible combination
  }
}

std::vector<DeviceGuid> padInstanceGuids(const std::vector<DeviceGuid>& modelGuids) {
  std::vector<DeviceGuid> out;
  for (std::size_t i = 0; i < modelGuids.size(); ++i) {
    // Counts earlier equal entries: models A, B, A give ordinals 0, 0, 1, so a pad's identity
    // depends on its place in the listing.
    const auto ordinal = static_cast<std::uint32_t>(
        std::count(modelGuids.begin(), modelGuids.begin() + static_cast<long>(i), modelGuids[i]));
    DeviceGuid guid = modelGuids[i];
    // The ordinal is added to the last four bytes, read as a little-endian number.
    std::uint32_t tail = 0;
    std::memcpy(&tail, guid.data() + 12, 4);
    tail += ordinal;
    std::memcpy(guid.data() + 12, &tail, 4);
    // Never the identity of "No control" (all zero), the keyboard or the mouse.
    if (guid == DeviceGuid{} || guid == KEYBOARD_GUID || guid == MOUSE_GUID) guid[0] ^= 0x80;
    out.push_back(guid);
  }
  return out;
}

std::int16_t gamepadAxisRaw(double value) {
  if (!(value == value)) return 0;  // NaN: a pad that reports nothing
  const double clamped = std::clamp(value, -1.0, 1.0);
  // Each sign scales to its own end: 1 gives 32767, -1 gives -32768, and 0.5 rounds to 16384.
  return static_cast<std::int16_t>(std::lround(clamped >= 0 ? clamped * 32767.0 : clamped * 32768.0));
}

GamepadRest gamepadRest(const GamepadReading& reading) {
  GamepadRest rest{};
  const int axes = std::min(static_cast<int>(reading.axes.size()), kGamepadStateAxes);
  for (int a = 0; a < axes; ++a) {
    rest[static_cast<std::size_t>(a)] = gamepadAxisRaw(reading.axes[static_cast<std::size_t>(a)]);
  }
  return rest;
}

JoystickState gamepadState(const GamepadReading& reading, const GamepadRest& rest) {
  JoystickState state{};
  const int axes = std::min(static_cast<int>(reading.axes.size()), kGamepadStateAxes);
  for (int a = 0; a < axes; ++a) {
    const auto index = static_cast<std::size_t>(a);
    const std::int32_t value = axisToPercent(gamepadAxisRaw(reading.axes[index]), rest[index]);
    // Axes 0..5 fill X..Rz; axes 6 and 7 become sliders 0 and 1, which the cap of 8 keeps in
    // range.
    if (a < 6) state.axes[a] = value;
    else state.sliders[a - 6] = value;
  }
  for (std::uint32_t& hat : state.hats) hat = HAT_CENTRED;
  const int buttons = static_cast<int>(reading.buttons.size());
  if (hasDpadHat(reading.standardMapping, buttons)) {
    auto pressed = [&](int b) { return reading.buttons[static_cast<std::size_t>(b)]; };
    // Buttons 12 up, 13 down, 14 left and 15 right become hat bits 1, 4, 8 and 2, so up with right
    // gives 3.
    const std::uint8_t bits = static_cast<std::uint8_t>(
        (pressed(kDpadFirst) ? 1 : 0) | (pressed(kDpadFirst + 3) ? 2 : 0) |
        (pressed(kDpadFirst + 1) ? 4 : 0) | (pressed(kDpadFirst + 2) ? 8 : 0));
    state.hats[0] = hatToHundredths(bits);
  }
  int slot = 0;
  // The remaining buttons take consecutive slots: with 17 standard buttons, button 16 lands in
  // slot 12. Buttons beyond slot 31 are dropped.
  for (int b = 0; b < buttons && slot < 32; ++b) {
    if (isDpadButton(reading, b)) continue;
    state.buttons[slot++] = reading.buttons[static_cast<std::size_t>(b)] ? 0x80 : 0x00;
  }
  return state;
}

std::vector<JoystickObjectInfo> joystickObjects(int axes, int hats, int buttons) {
  static constexpr JoystickObjectType kAxisTypes[] = {
      JoystickObjectType::XAxis,  JoystickObjectType::YAxis,  JoystickObjectType::ZAxis,
      JoystickObjectType::RxAxis, JoystickObjectType::RyAxis, JoystickObjectType::RzAxis};
  static constexpr const char* kAxisNames[] = {"X Axis",     "Y Axis",     "Z Axis",
                                               "X Rotation", "Y Rotation", "Z Rotation"};
  std::vector<JoystickObjectInfo> list;
  int sliders = 0;
  for (int a = 0; a < axes; ++a) {
    if (a < 6) list.push_back({kAxisTypes[a], kAxisNames[a]});
    else list.push_back({JoystickObjectType::Slider, "Slider " + std::to_string(++sliders)});
  }
  for (int h = 0; h < hats; ++h)
    list.push_back({JoystickObjectType::Hat, "Hat Switch " + std::to_string(h + 1)});
  for (int b = 0; b < buttons; ++b)
    list.push_back({JoystickObjectType::Button, "Button " + std::to_string(b + 1)});
  return list;
}

std::vector<JoystickObjectInfo> gamepadObjects(int axes, int buttons, bool standardMapping) {
  const bool hat = hasDpadHat(standardMapping, buttons);
  const int stateAxes = std::min(axes, kGamepadStateAxes);
  // The same counts as gamepadState: 17 standard buttons give one hat and 13 buttons, and the
  // count is capped at 32.
  const int stateButtons = std::min(hat ? buttons - kDpadButtons : buttons, 32);
  std::vector<JoystickObjectInfo> list = joystickObjects(stateAxes, hat ? 1 : 0, stateButtons);
  if (standardMapping) {
    applyPadMapping(list, STANDARD_GAMEPAD_MAPPING, stateAxes, hat ? 1 : 0, stateButtons);
  }
  return list;
}

}  // namespace vk::platform
