#include "input/controller.h"

#include <utility>

namespace vk {

Controller::Controller(ControllerKind kind, std::string displayName,
                       const platform::DeviceGuid& guid)
    : kind_(kind), displayName_(std::move(displayName)), instanceGuid_(guid) {}

bool Controller::poll() {
  const Buttons now = acquired_ ? readButtons() : 0;
  pressed_ = now & ~held_;
  held_ = now;
  return acquired_ || kind_ == ControllerKind::None;
}

bool Controller::acquire() {
  acquired_ = true;
  return true;
}

void Controller::unacquire() { acquired_ = false; }

}  // namespace vk
