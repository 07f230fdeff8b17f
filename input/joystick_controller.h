// JoystickController: a joystick or game pad read as the 80-byte joystick state, with an object
// table of at most 42 entries built from the device's objects (entry 0 is the "null" object that
// never fires). Bindings name a table entry plus, for axes and hats, a direction qualifier. A pad
// whose layout the platform knows carries its controls on the entries: it starts with default
// bindings when it has no file of its own (input/pad_defaults.h), and its bindings read as the
// pad's names ("A", "D-pad up").
#pragma once

#include <array>
#include <string>

#include "input/controller.h"

namespace vk {

namespace object_flag {
inline constexpr std::uint8_t AXIS = 1;
inline constexpr std::uint8_t BUTTON = 2;
inline constexpr std::uint8_t TOGGLE = 4;
inline constexpr std::uint8_t HAT = 8;
}  // namespace object_flag

// One readable input of the device: where its value lies in the joystick state.
struct DeviceObject {
  std::string name;
  std::uint8_t size = 0;    // bytes: 4 axis or hat, 1 button, 0 never read
  std::uint8_t offset = 0;  // in the joystick state
  std::uint8_t flags = 0;   // object_flag bits
  // The pad control on each part (platform::ObjectPart) of the object; None when unknown.
  std::array<platform::PadControl, platform::OBJECT_PARTS> controls{};
};

// Axis activation thresholds, in the -100..100 range.
inline constexpr std::int32_t AXIS_THRESHOLD = 40;

// The hat sectors (hundredths of a degree clockwise from up); each covers 135 degrees, so a
// diagonal activates two directions. A value whose low word is 0xFFFF is centred.
bool hatCentred(std::uint32_t value);
bool hatUp(std::uint32_t value);
bool hatDown(std::uint32_t value);
bool hatLeft(std::uint32_t value);
bool hatRight(std::uint32_t value);

class JoystickController final : public Controller {
 public:
  static constexpr int CAPACITY = 42;

  JoystickController(std::unique_ptr<platform::InputDevice> device, const std::string& productName,
                     const platform::DeviceGuid& guid);
  ~JoystickController() override;

  bool setCooperativeLevel() override;
  bool bindToWindow(platform::InputWindow window, bool foreground) override;
  bool acquire() override { return acquireDevice(); }
  bool unacquire() override { return unacquireDevice(); }
  bool poll() override;
  bool loadConfig() override;
  bool saveConfig() override;
  std::string objectName(int index) const override;
  std::string controlName(Binding binding) const override;
  Binding scanInput() override;
  // One object of the device's enumeration; ignored once the table is full.
  virtual void addObject(const platform::JoystickObjectInfo& object);

  int objectCount() const { return count_; }
  const DeviceObject& object(int index) const { return objects_[static_cast<std::size_t>(index)]; }

 private:
  // Polls the device; on failure re-acquires (a bounded number of times while input is lost).
  bool pollDevice();
  bool readDevice();
  std::int32_t readInt(const DeviceObject& o) const;
  std::uint32_t readUnsigned(const DeviceObject& o) const;

  std::string configName_;
  std::array<std::uint8_t, sizeof(platform::JoystickState)> state_{};
  std::array<DeviceObject, CAPACITY> objects_;
  int count_ = 0;
  int sliders_ = 0;
  int hats_ = 0;
  int buttons_ = 0;
};

}  // namespace vk
