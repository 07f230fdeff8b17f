// Headless input devices: a scripted device list (one keyboard by default) whose key and joystick
// states the test sets directly, with knobs that make opening, cooperative levels, acquiring,
// polling or reading fail, and counters of the calls the input layer makes.
#pragma once

#include <vector>

#include "platform/input_port.h"

namespace vk::platform {

struct HeadlessDevice {
  InputDeviceInfo info;
  std::vector<JoystickObjectInfo> objects;  // joysticks: the object list
  std::uint8_t keys[KEYBOARD_STATE_SIZE] = {};  // keyboards: bit 7 set = down
  JoystickState pad{};                          // joysticks: the state read
  bool failOpen = false;
  bool failCooperativeLevel = false;
  bool lost = false;  // acquire and poll report InputLost, reads fail
  bool failRead = false;
  // What the device was last told and how often.
  CooperativeLevel level;
  bool acquired = false;
  int acquireCalls = 0;
  int unacquireCalls = 0;
  int reads = 0;
};

class HeadlessInput final : public InputPort {
 public:
  HeadlessInput();

  bool failStart = false;
  bool failEnumeration = false;
  std::vector<HeadlessDevice> devices;

  // Appends a joystick with the given objects; returns its entry.
  HeadlessDevice& addJoystick(const std::string& name, const DeviceGuid& guid,
                              std::vector<JoystickObjectInfo> objects);
  // The device with this GUID, or nullptr.
  HeadlessDevice* find(const DeviceGuid& guid);

  bool start() override;
  void stop() override { started_ = false; }
  bool enumerate(std::vector<InputDeviceInfo>& list) override;
  std::unique_ptr<InputDevice> open(const InputDeviceInfo& info) override;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace vk::platform
