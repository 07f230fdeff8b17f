/*
 * Holds the state every controller kind shares: the two button masks, the bindings, the enabled
 * flag and the owned device. Subclasses reach the device only through applyLevel, acquireDevice
 * and unacquireDevice, and each of these returns false when there is no device rather than using
 * it.
 */
#include "input/controller.h"

#include <utility>

namespace vk {

Controller::Controller(ControllerKind kind, std::unique_ptr<platform::InputDevice> device,
                       std::string displayName, const platform::DeviceGuid& instanceGuid)
    : device_(std::move(device)),
      displayName_(std::move(displayName)),
      kind_(kind),
      instanceGuid_(instanceGuid) {}

Controller::~Controller() = default;

Binding Controller::bindingOf(int slot) const {
  return slot >= 0 && slot < BINDING_SLOTS ? bindings_[static_cast<std::size_t>(slot)] : 0;
}

void Controller::setBinding(int slot, Binding value) {
  if (slot >= 0 && slot < BINDING_SLOTS) bindings_[static_cast<std::size_t>(slot)] = value;
}

void Controller::setEnabled(bool enabled) {
  // Enabling again leaves both masks at 0 until the next update.
  if (!enabled) held_ = pressed_ = 0;
  enabled_ = enabled;
}

void Controller::update(Buttons mask) {
  // For example, held 0x0101 and a mask of 0x0103 give pressed 0x0002 and held 0x0103.
  pressed_ = mask & ~held_;
  held_ = mask;
}

bool Controller::applyLevel(const platform::CooperativeLevel& level) {
  if (device_ == nullptr || !device_->setCooperativeLevel(level)) return false;
  cooperativeLevelSet_ = true;
  return true;
}

bool Controller::acquireDevice() {
  // Only PollResult::Ok counts as acquired.
  return device_ != nullptr && device_->acquire() == platform::PollResult::Ok;
}

bool Controller::unacquireDevice() { return device_ != nullptr && device_->unacquire(); }

NullController::NullController()
    : Controller(ControllerKind::None, nullptr, "No control", platform::DeviceGuid{}) {}

std::string bindingText(const Controller& controller, Binding binding) {
  std::string control = controller.controlName(binding);
  if (!control.empty()) return control;
  const std::string name = controller.objectName(bindingIndex(binding));
  // Bits 8 to 25 are always 0, so a binding without a qualifier lies below the lowest qualifier
  // bit.
  if (binding < qualifier::AXIS_POSITIVE) return name;
  static constexpr struct {
    Binding bit;
    const char* word;
  } kWords[] = {{qualifier::AXIS_POSITIVE, "positive"}, {qualifier::AXIS_NEGATIVE, "negative"},
                {qualifier::HAT_UP, "up"},              {qualifier::HAT_DOWN, "down"},
                {qualifier::HAT_LEFT, "left"},          {qualifier::HAT_RIGHT, "right"}};
  // The first qualifier found in table order is used: 0x04000003 gives object 3's name followed by
  // " (positive)".
  for (const auto& w : kWords)
    if ((binding & w.bit) != 0) return name + " (" + w.word + ")";
  return name;
}

}  // namespace vk
