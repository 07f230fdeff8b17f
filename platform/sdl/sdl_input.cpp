#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/key_table.h"

namespace vk::platform {

namespace {

constexpr int kStateAxes = 8;  // six axes and two sliders in the joystick state

class SdlKeyboard final : public InputDevice {
 public:
  explicit SdlKeyboard(const SdlInput& port) : port_(port) {}

  bool setCooperativeLevel(const CooperativeLevel& level) override {
    return level.window != InputWindow::None;
  }
  PollResult acquire() override {
    acquired_ = true;
    return PollResult::Ok;
  }
  bool unacquire() override {
    acquired_ = false;
    return true;
  }
  PollResult poll() override { return acquired_ ? PollResult::Ok : PollResult::InputLost; }

  bool readState(void* buffer, std::size_t size) override {
    if (!acquired_ || size != KEYBOARD_STATE_SIZE) return false;
    auto* state = static_cast<std::uint8_t*>(buffer);
    std::memset(state, 0, size);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (const KeyEntry& key : keyTable()) {
      if (key.usbCode < count && keys[key.usbCode] != 0) state[key.scanCode] = 0x80;
    }
    for (std::size_t i = 0; i < size; ++i)
      if (port_.injectedKeys[i]) state[i] = 0x80;
    return true;
  }

  std::string keyName(int scanCode) const override { return scanCodeName(scanCode); }
  std::vector<JoystickObjectInfo> objects() const override { return {}; }

 private:
  const SdlInput& port_;
  bool acquired_ = false;
};

// The mouse: listed so that the player sees every device, but no controller reads it.
class SdlOtherDevice final : public InputDevice {
 public:
  bool setCooperativeLevel(const CooperativeLevel& level) override {
    return level.window != InputWindow::None;
  }
  PollResult acquire() override { return PollResult::Ok; }
  bool unacquire() override { return true; }
  PollResult poll() override { return PollResult::Failed; }
  bool readState(void*, std::size_t) override { return false; }
  std::string keyName(int) const override { return ""; }
  std::vector<JoystickObjectInfo> objects() const override { return {}; }
};

class SdlJoystick final : public InputDevice {
 public:
  // Each axis's value at open is its rest position. SDL reports a released analogue trigger as
  // fully negative on some systems; measured from rest, only pulling the trigger counts.
  explicit SdlJoystick(SDL_Joystick* joystick) : joystick_(joystick) {
    SDL_JoystickUpdate();
    const int axes = std::min(SDL_JoystickNumAxes(joystick_), kStateAxes);
    for (int a = 0; a < axes; ++a) {
      rest_[static_cast<std::size_t>(a)] = SDL_JoystickGetAxis(joystick_, a);
    }
  }
  ~SdlJoystick() override { SDL_JoystickClose(joystick_); }

  bool setCooperativeLevel(const CooperativeLevel& level) override {
    return level.window != InputWindow::None && SDL_JoystickGetAttached(joystick_);
  }
  PollResult acquire() override {
    if (!SDL_JoystickGetAttached(joystick_)) return PollResult::InputLost;
    acquired_ = true;
    return PollResult::Ok;
  }
  bool unacquire() override {
    acquired_ = false;
    return true;
  }
  PollResult poll() override {
    if (!SDL_JoystickGetAttached(joystick_)) {
      acquired_ = false;
      return PollResult::InputLost;
    }
    if (!acquired_) return PollResult::InputLost;
    SDL_JoystickUpdate();
    return PollResult::Ok;
  }

  bool readState(void* buffer, std::size_t size) override {
    if (!acquired_ || size != sizeof(JoystickState) || !SDL_JoystickGetAttached(joystick_))
      return false;
    JoystickState state{};
    const int axes = SDL_JoystickNumAxes(joystick_);
    for (int a = 0; a < std::min(axes, kStateAxes); ++a) {
      const std::int32_t value =
          axisToPercent(SDL_JoystickGetAxis(joystick_, a), rest_[static_cast<std::size_t>(a)]);
      if (a < 6) state.axes[a] = value;
      else state.sliders[a - 6] = value;
    }
    for (int h = 0; h < 4; ++h) {
      state.hats[h] = h < SDL_JoystickNumHats(joystick_)
                          ? hatToHundredths(SDL_JoystickGetHat(joystick_, h))
                          : HAT_CENTRED;
    }
    const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 32);
    for (int b = 0; b < buttons; ++b)
      state.buttons[b] = SDL_JoystickGetButton(joystick_, b) != 0 ? 0x80 : 0x00;
    std::memcpy(buffer, &state, sizeof(state));
    return true;
  }

  std::string keyName(int) const override { return ""; }

  // Axes in SDL's order (the first six are X, Y, Z, Rx, Ry, Rz, the rest sliders), then hats,
  // then buttons. Names are numbered from 1 for the player.
  std::vector<JoystickObjectInfo> objects() const override {
    static constexpr JoystickObjectType kAxisTypes[] = {
        JoystickObjectType::XAxis,  JoystickObjectType::YAxis,  JoystickObjectType::ZAxis,
        JoystickObjectType::RxAxis, JoystickObjectType::RyAxis, JoystickObjectType::RzAxis};
    static constexpr const char* kAxisNames[] = {"X Axis",     "Y Axis",     "Z Axis",
                                                 "X Rotation", "Y Rotation", "Z Rotation"};
    std::vector<JoystickObjectInfo> list;
    const int axes = SDL_JoystickNumAxes(joystick_);
    int sliders = 0;
    for (int a = 0; a < axes; ++a) {
      if (a < 6) list.push_back({kAxisTypes[a], kAxisNames[a]});
      else list.push_back({JoystickObjectType::Slider, "Slider " + std::to_string(++sliders)});
    }
    for (int h = 0; h < SDL_JoystickNumHats(joystick_); ++h)
      list.push_back({JoystickObjectType::Hat, "Hat Switch " + std::to_string(h + 1)});
    for (int b = 0; b < SDL_JoystickNumButtons(joystick_); ++b)
      list.push_back({JoystickObjectType::Button, "Button " + std::to_string(b + 1)});
    return list;
  }

 private:
  SDL_Joystick* joystick_;
  std::array<std::int16_t, kStateAxes> rest_{};  // raw value of each axis at open
  bool acquired_ = false;
};

DeviceGuid toGuid(const SDL_JoystickGUID& guid) {
  DeviceGuid out{};
  std::memcpy(out.data(), guid.data, out.size());
  return out;
}

}  // namespace

std::int32_t axisToPercent(std::int16_t raw, std::int16_t rest) {
  // Each side of the rest position spans its own travel to the end of the range, so a centred
  // stick keeps the plain scale and a trigger resting at one end reaches 100 at the other.
  const double offset = static_cast<double>(raw) - rest;
  const double travel = offset >= 0 ? 32767.0 - rest : 32767.0 + rest;
  if (travel <= 0) return 0;
  const long value = std::lround(offset * 100.0 / travel);
  return static_cast<std::int32_t>(std::clamp(value, -100L, 100L));
}

std::uint32_t hatToHundredths(std::uint8_t bits) {
  switch (bits) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return HAT_CENTRED;  // centred, or an impossible combination
  }
}

std::vector<DeviceGuid> padInstanceGuids(const std::vector<DeviceGuid>& modelGuids) {
  std::vector<DeviceGuid> out;
  for (std::size_t i = 0; i < modelGuids.size(); ++i) {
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

bool SdlInput::start() {
  if (started_) return true;
  // Pads keep reporting while a dialog or another program has the focus, like background devices.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  return started_;
}

void SdlInput::stop() {
  if (!started_) return;
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  started_ = false;
  pads_.clear();
}

bool SdlInput::enumerate(std::vector<InputDeviceInfo>& devices) {
  devices.clear();
  pads_.clear();
  devices.push_back({InputDeviceKind::Keyboard, "Keyboard", KEYBOARD_GUID});
  devices.push_back({InputDeviceKind::Other, "Mouse", MOUSE_GUID});
  const int count = SDL_NumJoysticks();
  if (count < 0) return false;
  std::vector<DeviceGuid> models;
  for (int i = 0; i < count; ++i) models.push_back(toGuid(SDL_JoystickGetDeviceGUID(i)));
  const std::vector<DeviceGuid> instances = padInstanceGuids(models);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_JoystickNameForIndex(i);
    devices.push_back({InputDeviceKind::Joystick, name != nullptr ? name : "Game controller",
                       instances[static_cast<std::size_t>(i)]});
    pads_.push_back({instances[static_cast<std::size_t>(i)], i});
  }
  return true;
}

std::unique_ptr<InputDevice> SdlInput::open(const InputDeviceInfo& info) {
  switch (info.kind) {
    case InputDeviceKind::Keyboard: return std::make_unique<SdlKeyboard>(*this);
    case InputDeviceKind::Other: return std::make_unique<SdlOtherDevice>();
    case InputDeviceKind::Joystick:
      for (const PadSlot& pad : pads_) {
        if (pad.guid != info.instanceGuid) continue;
        SDL_Joystick* joystick = SDL_JoystickOpen(pad.deviceIndex);
        if (joystick == nullptr) return nullptr;
        return std::make_unique<SdlJoystick>(joystick);
      }
      return nullptr;
  }
  return nullptr;
}

VirtualPad::VirtualPad(int axes, int buttons, int hats) {
  deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
  if (deviceIndex_ >= 0) joystick_ = SDL_JoystickOpen(deviceIndex_);
}

VirtualPad::~VirtualPad() {
  if (joystick_ != nullptr) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick_));
    SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
  }
}

void VirtualPad::setAxis(int axis, std::int16_t value) {
  SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick_), axis, value);
}

void VirtualPad::setButton(int button, bool down) {
  SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), button, down ? 1 : 0);
}

void VirtualPad::setHat(int hat, std::uint8_t bits) {
  SDL_JoystickSetVirtualHat(static_cast<SDL_Joystick*>(joystick_), hat, bits);
}

}  // namespace vk::platform
