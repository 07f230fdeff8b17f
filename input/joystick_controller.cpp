/*
 * Turns a joystick's raw state into the held mask of the binding slots, and into the binding of
 * whatever the player presses. The constructor places each enumerated device object in objects_ at
 * an offset in the fixed state block, then loads the bindings. For a pad without a file of its
 * own, those bindings are derived from that table. poll and scanInput both call pollDevice, then
 * readDevice, then read each object at its offset: axes against AXIS_THRESHOLD, buttons by the
 * high bit of their byte, and hats by sector. The bindings are saved again when the controller is
 * destroyed.
 */
#include "input/joystick_controller.h"

#include <cstring>

#include "input/config_files.h"
#include "input/pad_defaults.h"
#include "platform/pad_layout.h"

namespace vk {

namespace {

constexpr int kAcquireTries = 3;  // re-acquire attempts while the device reports lost input

// Axes take offsets 0 to 20, so sliders start at 24 (two of them, ending at 31), hats at 32 (four,
// ending at 47) and buttons at 48 (32 single bytes, ending at 79).
constexpr std::uint8_t kSliderOffset = 24;
constexpr std::uint8_t kHatOffset = 32;
constexpr std::uint8_t kButtonOffset = 48;

}  // namespace

// Only the low word is tested, so 0xFFFF and 0xFFFFFFFF both count as centred.
bool hatCentred(std::uint32_t v) { return (v & 0xFFFF) == 0xFFFF; }
// The up sector wraps past 360 degrees, so it holds above 29249 or at most 6750. A value of 4500
// satisfies both hatUp and hatRight (2250 to 15750), so a diagonal sets two directions.
bool hatUp(std::uint32_t v) { return v > 29249 || v <= 6750; }
bool hatLeft(std::uint32_t v) { return v > 20249 && v <= 33750; }
bool hatDown(std::uint32_t v) { return v > 11249 && v <= 24750; }
bool hatRight(std::uint32_t v) { return v >= 2250 && v <= 15750; }

JoystickController::JoystickController(std::unique_ptr<platform::InputDevice> device,
                                       const std::string& productName,
                                       const platform::DeviceGuid& guid)
    : Controller(ControllerKind::Joystick, std::move(device), productName, guid),
      configName_(productName) {
  // Entry 0 has size 0 and no flags, so a binding whose index is 0 never fires, and scanInput
  // starts at index 1.
  objects_[0] = DeviceObject{"null", 0, 0, 0};
  count_ = 1;
  for (const auto& object : this->device()->objects()) addObject(object);
  // loadConfig must run after the table is filled, because padDefaultBindings looks up controls in
  // that table.
  loadConfig();
}

JoystickController::~JoystickController() { saveConfig(); }

void JoystickController::addObject(const platform::JoystickObjectInfo& info) {
  using platform::JoystickObjectType;
  // Objects beyond CAPACITY are dropped, so their indices never exist, and bindings that name them
  // fail the count_ check in poll.
  if (count_ >= CAPACITY) return;
  DeviceObject o;
  o.name = info.name;
  o.controls = info.controls;
  switch (info.type) {
    case JoystickObjectType::XAxis:
    case JoystickObjectType::YAxis:
    case JoystickObjectType::ZAxis:
    case JoystickObjectType::RxAxis:
    case JoystickObjectType::RyAxis:
    case JoystickObjectType::RzAxis:
      // The port reports every axis in -100..100.
      o.flags = object_flag::AXIS;
      o.size = 4;
      // This relies on the six axis types being consecutive in the enum: XAxis gets offset 0,
      // YAxis gets 4, and so on up to RzAxis at 20.
      o.offset = static_cast<std::uint8_t>(4 * (static_cast<int>(info.type) -
                                                static_cast<int>(JoystickObjectType::XAxis)));
      break;
    case JoystickObjectType::Slider:
      o.flags = object_flag::AXIS;
      o.size = sliders_ < 2 ? 4 : 0;  // the state holds two sliders
      // From the third slider on, the size is 0 and the offset is pinned to 24. Size 0 keeps poll,
      // scanInput and the defaults from ever reading such a slider.
      o.offset = static_cast<std::uint8_t>(kSliderOffset + 4 * (sliders_ < 2 ? sliders_ : 0));
      ++sliders_;
      break;
    case JoystickObjectType::Hat:
      o.flags = object_flag::HAT;
      // Hats follow the same scheme: from the fifth hat on, the size is 0.
      o.size = hats_ < 4 ? 4 : 0;
      o.offset = static_cast<std::uint8_t>(kHatOffset + 4 * (hats_ < 4 ? hats_ : 0));
      ++hats_;
      break;
    case JoystickObjectType::Button:
    case JoystickObjectType::ToggleButton:
      o.flags = object_flag::BUTTON |
                (info.type == JoystickObjectType::ToggleButton ? object_flag::TOGGLE : 0);
      // Buttons take one byte each, so from the 33rd button on, the size is 0.
      o.size = buttons_ < 32 ? 1 : 0;
      o.offset = static_cast<std::uint8_t>(kButtonOffset + (buttons_ < 32 ? buttons_ : 0));
      ++buttons_;
      break;
    case JoystickObjectType::Other:
      break;  // no flags, size 0: never read
  }
  // The index stored here is the binding index: the first enumerated object becomes entry 1.
  objects_[static_cast<std::size_t>(count_++)] = o;
}

bool JoystickController::setCooperativeLevel() {
  // The controller's own window is used, with exclusive access that also holds in the background.
  return applyLevel({window(), /*exclusive=*/true, /*foreground=*/false});
}

bool JoystickController::bindToWindow(platform::InputWindow w, bool foreground) {
  return applyLevel({w, false, foreground});
}

bool JoystickController::pollDevice() {
  // Any result other than Ok fails this frame even if a later re-acquire succeeds, so the caller
  // skips the frame and polls again next time.
  if (device()->poll() == platform::PollResult::Ok) return true;
  for (int i = 0; i < kAcquireTries; ++i)
    if (device()->acquire() != platform::PollResult::InputLost) break;
  return false;
}

bool JoystickController::readDevice() {
  // The state is zeroed first, so any byte that readState does not write reads as 0 rather than as
  // the last frame's value.
  state_.fill(0);
  return device()->readState(state_.data(), state_.size());
}

std::int32_t JoystickController::readInt(const DeviceObject& o) const {
  std::int32_t v;
  // memcpy reads the four bytes at any offset whatever their alignment, in native byte order.
  std::memcpy(&v, state_.data() + o.offset, 4);
  return v;
}

std::uint32_t JoystickController::readUnsigned(const DeviceObject& o) const {
  std::uint32_t v;
  std::memcpy(&v, state_.data() + o.offset, 4);
  return v;
}

bool JoystickController::poll() {
  if (!pollDevice()) return false;  // a lost pad keeps its last masks
  if (!readDevice()) {
    // A failed read releases every slot, unlike a failed poll, which keeps the last masks.
    update(0);
    return false;
  }
  Buttons mask = 0;
  for (int slot = 0; slot < BINDING_SLOTS; ++slot) {
    const Binding b = bindingOf(slot);
    const int index = bindingIndex(b);
    if (index >= count_) continue;
    const DeviceObject& o = objects_[static_cast<std::size_t>(index)];
    if (o.size == 0) continue;
    bool active = false;
    if ((o.flags & object_flag::AXIS) != 0) {
      const std::int32_t v = readInt(o);
      // With a threshold of 40, a value of 40 fires AXIS_POSITIVE and -40 fires AXIS_NEGATIVE,
      // while 39 fires nothing. A binding carrying both qualifiers fires in either direction.
      active = ((b & qualifier::AXIS_POSITIVE) != 0 && v >= AXIS_THRESHOLD) ||
               ((b & qualifier::AXIS_NEGATIVE) != 0 && v <= -AXIS_THRESHOLD);
    } else if ((o.flags & object_flag::BUTTON) != 0) {
      // A button counts as down when the high bit of its byte is set.
      active = (state_[o.offset] & 0x80) != 0;
    } else if ((o.flags & object_flag::HAT) != 0) {
      const std::uint32_t v = readUnsigned(o);
      // Centred is tested first because centred values such as 0xFFFFFFFF would otherwise satisfy
      // hatUp.
      if (!hatCentred(v)) {
        active = ((b & qualifier::HAT_UP) != 0 && hatUp(v)) ||
                 ((b & qualifier::HAT_LEFT) != 0 && hatLeft(v)) ||
                 ((b & qualifier::HAT_DOWN) != 0 && hatDown(v)) ||
                 ((b & qualifier::HAT_RIGHT) != 0 && hatRight(v));
      }
    }
    // Several slots may name the same object, and each of them gets its own bit.
    if (active) mask |= slotBit(slot);
  }
  update(mask);
  return true;
}

bool JoystickController::loadConfig() {
  if (readDeviceFile(configName_, instanceGuid(), bindings())) return true;
  // No file of its own: a pad of known layout gets its defaults, any other pad nothing.
  bindings() = padDefaultBindings(*this);
  // This returns false even when defaults were applied, so callers can tell that no file was read.
  return false;
}

bool JoystickController::saveConfig() {
  return writeDeviceFile(configName_, instanceGuid(), bindings());
}

std::string JoystickController::objectName(int index) const {
  return index >= 0 && index < count_ ? objects_[static_cast<std::size_t>(index)].name
                                      : std::string();
}

std::string JoystickController::controlName(Binding binding) const {
  const int index = bindingIndex(binding);
  // Index 0, the null object, and any index outside the table name no control.
  if (index <= 0 || index >= count_) return "";
  const DeviceObject& o = objects_[static_cast<std::size_t>(index)];
  // bindingPart picks the part from the qualifier bits, or Whole when there are none, and the
  // control recorded on that part is named.
  return platform::padControlName(o.controls[static_cast<std::size_t>(bindingPart(binding))]);
}

Binding JoystickController::scanInput() {
  if (!pollDevice()) return 0;
  if (!readDevice()) return 0;
  // Objects are scanned in table order and the first active one is returned, so with two held the
  // lower index wins. A result of 0 means nothing is active.
  for (int index = 1; index < count_; ++index) {
    const DeviceObject& o = objects_[static_cast<std::size_t>(index)];
    if (o.size == 0) continue;
    const auto code = static_cast<Binding>(index);
    if ((o.flags & object_flag::AXIS) != 0) {
      const std::int32_t v = readInt(o);
      // Positive is tested before negative, though one value cannot satisfy both.
      if (v >= AXIS_THRESHOLD) return code | qualifier::AXIS_POSITIVE;
      if (v <= -AXIS_THRESHOLD) return code | qualifier::AXIS_NEGATIVE;
    } else if ((o.flags & object_flag::BUTTON) != 0) {
      if ((state_[o.offset] & 0x80) != 0) return code;
    } else if ((o.flags & object_flag::HAT) != 0) {
      const std::uint32_t v = readUnsigned(o);
      if (hatCentred(v)) continue;
      // Diagonals resolve in this order: up, left, down, right.
      if (hatUp(v)) return code | qualifier::HAT_UP;
      if (hatLeft(v)) return code | qualifier::HAT_LEFT;
      if (hatDown(v)) return code | qualifier::HAT_DOWN;
      if (hatRight(v)) return code | qualifier::HAT_RIGHT;
    }
  }
  return 0;
}

}  // namespace vk
