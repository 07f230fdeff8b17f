/*
 * Backs the input port with a plain list of HeadlessDevice entries that a test edits directly. An
 * opened device keeps only the port and a GUID and looks its entry up on every call, so changes to
 * its flags or its key and pad state show at the next call, and a device whose entry has gone
 * reports failure. Acquiring, polling and reading obey the failure switches and count the calls
 * made.
 */
#include "platform/headless/headless_input.h"

#include <cstring>

#include "platform/key_table.h"

namespace vk::platform {

namespace {

// Reads its state from the port's entry on every call, so a test can change it between polls.
class HeadlessInputDevice final : public InputDevice {
 public:
  HeadlessInputDevice(HeadlessInput& port, const DeviceGuid& guid) : port_(port), guid_(guid) {}

  bool setCooperativeLevel(const CooperativeLevel& level) override {
    HeadlessDevice* d = port_.find(guid_);
    // A level with no window is refused like a forced failure, and the stored level stays as it
    // was.
    if (d == nullptr || d->failCooperativeLevel || level.window == InputWindow::None) return false;
    d->level = level;
    return true;
  }
  PollResult acquire() override {
    HeadlessDevice* d = port_.find(guid_);
    if (d == nullptr) return PollResult::Failed;
    ++d->acquireCalls;
    // A lost device still counts the attempt but stays unacquired.
    if (d->lost) return PollResult::InputLost;
    d->acquired = true;
    return PollResult::Ok;
  }
  bool unacquire() override {
    HeadlessDevice* d = port_.find(guid_);
    if (d == nullptr) return false;
    ++d->unacquireCalls;
    d->acquired = false;
    return true;
  }
  PollResult poll() override {
    HeadlessDevice* d = port_.find(guid_);
    if (d == nullptr) return PollResult::Failed;
    // Lost input is reported both for a lost device and for one not currently acquired.
    return d->lost || !d->acquired ? PollResult::InputLost : PollResult::Ok;
  }
  bool readState(void* buffer, std::size_t size) override {
    HeadlessDevice* d = port_.find(guid_);
    if (d == nullptr || d->lost || d->failRead || !d->acquired) return false;
    ++d->reads;
    // Only a buffer of exactly the size for the device's kind is filled; any other size fails
    // after the read has already been counted.
    if (d->info.kind == InputDeviceKind::Keyboard && size == KEYBOARD_STATE_SIZE) {
      std::memcpy(buffer, d->keys, size);
      return true;
    }
    if (d->info.kind == InputDeviceKind::Joystick && size == sizeof(JoystickState)) {
      std::memcpy(buffer, &d->pad, size);
      return true;
    }
    return false;
  }
  std::string keyName(int scanCode) const override { return scanCodeName(scanCode); }
  std::vector<JoystickObjectInfo> objects() const override {
    const HeadlessDevice* d = port_.find(guid_);
    return d != nullptr ? d->objects : std::vector<JoystickObjectInfo>{};
  }

 private:
  HeadlessInput& port_;
  DeviceGuid guid_;
};

}  // namespace

HeadlessInput::HeadlessInput() {
  HeadlessDevice keyboard;
  keyboard.info = {InputDeviceKind::Keyboard, "Keyboard", KEYBOARD_GUID};
  devices.push_back(keyboard);
}

HeadlessDevice& HeadlessInput::addJoystick(const std::string& name, const DeviceGuid& guid,
                                           std::vector<JoystickObjectInfo> objects) {
  HeadlessDevice pad;
  pad.info = {InputDeviceKind::Joystick, name, guid};
  pad.objects = std::move(objects);
  // Hats start at HAT_CENTRED rather than the zeroed default.
  for (auto& hat : pad.pad.hats) hat = HAT_CENTRED;
  devices.push_back(pad);
  // The reference points into the vector and may be invalidated by the next device added.
  return devices.back();
}

HeadlessDevice* HeadlessInput::find(const DeviceGuid& guid) {
  for (HeadlessDevice& d : devices)
    if (d.info.instanceGuid == guid) return &d;
  return nullptr;
}

bool HeadlessInput::start() {
  if (failStart) return false;
  started_ = true;
  return true;
}

bool HeadlessInput::enumerate(std::vector<InputDeviceInfo>& list) {
  if (failEnumeration) return false;
  list.clear();
  for (const HeadlessDevice& d : devices) list.push_back(d.info);
  return true;
}

std::unique_ptr<InputDevice> HeadlessInput::open(const InputDeviceInfo& info) {
  HeadlessDevice* d = find(info.instanceGuid);
  // failOpen is checked only here; setting it later does not stop a device already open.
  if (d == nullptr || d->failOpen) return nullptr;
  return std::make_unique<HeadlessInputDevice>(*this, info.instanceGuid);
}

}  // namespace vk::platform
