/*
 * Keeps the keyboard as a table of scan codes set by the display and reads pads through the
 * Gamepad API. enumerate lists the keyboard, the mouse and each connected pad, recording each
 * pad's instance guid with its browser index. open finds a pad by that guid and returns a WebPad,
 * which samples the API on each acquire and poll and reads axes relative to the rest position
 * taken when it was opened.
 */
#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include <cstring>

#include "platform/input_devices.h"
#include "platform/joystick_units.h"

namespace vk::platform {

namespace {

class WebKeyboard final : public KeyboardDevice {
 public:
  explicit WebKeyboard(const WebInput& port) : port_(port) {}

 protected:
  void markKeysDown(std::uint8_t* state) const override {
    // Only down keys are written, as 0x80; the other entries of state are left as they are.
    for (std::size_t i = 0; i < KEYBOARD_STATE_SIZE; ++i)
      if (port_.keys()[i]) state[i] = 0x80;
  }

 private:
  const WebInput& port_;
};

bool readPad(int index, EmscriptenGamepadEvent& pad) {
  return emscripten_get_gamepad_status(index, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected;
}

GamepadReading toReading(const EmscriptenGamepadEvent& pad) {
  GamepadReading reading;
  reading.standardMapping = std::strcmp(pad.mapping, "standard") == 0;
  // At most 64 axes and 64 buttons are taken, and buttons only as pressed or not.
  for (int a = 0; a < pad.numAxes && a < 64; ++a) reading.axes.push_back(pad.axis[a]);
  for (int b = 0; b < pad.numButtons && b < 64; ++b) reading.buttons.push_back(pad.digitalButton[b] != 0);
  return reading;
}

class WebPad final : public InputDevice {
 public:
  // Like SDL's pads, each axis reads from its rest position, taken when the pad is opened.
  explicit WebPad(int index) : index_(index) {
    // If no connected pad is at the index, every field keeps its default.
    emscripten_sample_gamepad_data();
    EmscriptenGamepadEvent pad;
    if (readPad(index_, pad)) {
      model_ = gamepadModelGuid(pad.id);
      const GamepadReading reading = toReading(pad);
      rest_ = gamepadRest(reading);
      axes_ = static_cast<int>(reading.axes.size());
      buttons_ = static_cast<int>(reading.buttons.size());
      standard_ = reading.standardMapping;
    }
  }

  bool setCooperativeLevel(const CooperativeLevel& level) override {
    EmscriptenGamepadEvent pad;
    return level.window != InputWindow::None && readPad(index_, pad);
  }
  // A pad that was pulled out is read again once a pad of its model is back in its place.
  PollResult acquire() override {
    EmscriptenGamepadEvent pad;
    emscripten_sample_gamepad_data();
    // The pad at the index must be of the model seen when it was opened; a different pad in the
    // same slot counts as lost input.
    if (!readPad(index_, pad) || gamepadModelGuid(pad.id) != model_) return PollResult::InputLost;
    acquired_ = true;
    return PollResult::Ok;
  }
  bool unacquire() override {
    acquired_ = false;
    return true;
  }
  PollResult poll() override {
    emscripten_sample_gamepad_data();
    // A pad that is gone or replaced also drops the acquisition, so reading resumes only after a
    // new acquire succeeds.
    if (!readPad(index_, last_) || gamepadModelGuid(last_.id) != model_) {
      acquired_ = false;
      return PollResult::InputLost;
    }
    return acquired_ ? PollResult::Ok : PollResult::InputLost;
  }
  bool readState(void* buffer, std::size_t size) override {
    // The state comes from the reading of the last poll, made relative to rest_.
    if (!acquired_ || size != sizeof(JoystickState) || !last_.connected) return false;
    const JoystickState state = gamepadState(toReading(last_), rest_);
    std::memcpy(buffer, &state, sizeof(state));
    return true;
  }
  std::string keyName(int) const override { return ""; }
  std::vector<JoystickObjectInfo> objects() const override {
    return gamepadObjects(axes_, buttons_, standard_);
  }

 private:
  int index_;
  DeviceGuid model_{};
  GamepadRest rest_{};
  int axes_ = 0;
  int buttons_ = 0;
  bool standard_ = false;
  bool acquired_ = false;
  EmscriptenGamepadEvent last_{};
};

}  // namespace

DeviceGuid gamepadModelGuid(const std::string& id) {
  // Both hashes run FNV-1a over the id bytes, the second from the offset basis with its 32-bit
  // halves swapped; each fills 8 bytes of the guid in memory order. The same id always gives the
  // same guid, so pads of one model share it.
  auto fnv = [&](std::uint64_t hash) {
    for (unsigned char c : id) {
      hash ^= c;
      hash *= 0x100000001B3ull;
    }
    return hash;
  };
  const std::uint64_t a = fnv(0xCBF29CE484222325ull);
  const std::uint64_t b = fnv(0x84222325CBF29CE4ull);
  DeviceGuid guid{};
  std::memcpy(guid.data(), &a, 8);
  std::memcpy(guid.data() + 8, &b, 8);
  return guid;
}

bool WebInput::start() {
  started_ = true;
  return true;
}

void WebInput::stop() {
  started_ = false;
  // With the slots cleared, no pad opens until enumerate runs again.
  pads_.clear();
}

void WebInput::setKey(int scanCode, bool down) {
  // Index 0 and codes outside the table are ignored.
  if (scanCode > 0 && scanCode < static_cast<int>(KEYBOARD_STATE_SIZE)) {
    keys_[static_cast<std::size_t>(scanCode)] = down;
  }
}

void WebInput::releaseAllKeys() { keys_.fill(false); }

bool WebInput::enumerate(std::vector<InputDeviceInfo>& devices) {
  devices.clear();
  pads_.clear();
  devices.push_back({InputDeviceKind::Keyboard, "Keyboard", KEYBOARD_GUID});
  devices.push_back({InputDeviceKind::Other, "Mouse", MOUSE_GUID});
  // Without the Gamepad API (or before any pad was touched: browsers reveal pads only then) the
  // list simply has no pads.
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return true;
  std::vector<DeviceGuid> models;
  std::vector<std::pair<int, std::string>> found;
  const int count = emscripten_get_num_gamepads();
  // Unconnected indexes are skipped, but found keeps each pad's browser index, which its slot
  // stores for open.
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent pad;
    if (!readPad(i, pad)) continue;
    models.push_back(gamepadModelGuid(pad.id));
    // A pad with an empty id is listed as "Game controller".
    found.emplace_back(i, pad.id[0] != 0 ? pad.id : "Game controller");
  }
  // padInstanceGuids gives one guid per entry of models, read here at the same positions as found.
  const std::vector<DeviceGuid> instances = padInstanceGuids(models);
  for (std::size_t i = 0; i < found.size(); ++i) {
    devices.push_back({InputDeviceKind::Joystick, found[i].second, instances[i]});
    pads_.push_back({instances[i], found[i].first});
  }
  return true;
}

std::unique_ptr<InputDevice> WebInput::open(const InputDeviceInfo& info) {
  switch (info.kind) {
    case InputDeviceKind::Keyboard: return std::make_unique<WebKeyboard>(*this);
    case InputDeviceKind::Other: return std::make_unique<ListedOnlyDevice>();
    case InputDeviceKind::Joystick:
      // A guid that the last enumerate did not produce finds no slot and opens nothing.
      for (const PadSlot& pad : pads_) {
        if (pad.guid == info.instanceGuid) return std::make_unique<WebPad>(pad.index);
      }
      return nullptr;
  }
  return nullptr;
}

}  // namespace vk::platform
