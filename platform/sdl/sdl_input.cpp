#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/input_devices.h"
#include "platform/key_table.h"

namespace vk::platform {

namespace {

constexpr int kStateAxes = 8;  // six axes and two sliders in the joystick state

class SdlKeyboard final : public KeyboardDevice {
 public:
  explicit SdlKeyboard(const SdlInput& port) : port_(port) {}

 protected:
  void markKeysDown(std::uint8_t* state) const override {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (const KeyEntry& key : keyTable()) {
      if (key.usbCode < count && keys[key.usbCode] != 0) state[key.scanCode] = 0x80;
    }
    for (std::size_t i = 0; i < KEYBOARD_STATE_SIZE; ++i)
      if (port_.injectedKeys[i]) state[i] = 0x80;
  }

 private:
  const SdlInput& port_;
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

  // Axes in SDL's order, then hats, then buttons.
  std::vector<JoystickObjectInfo> objects() const override {
    return joystickObjects(SDL_JoystickNumAxes(joystick_), SDL_JoystickNumHats(joystick_),
                           SDL_JoystickNumButtons(joystick_));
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
    case InputDeviceKind::Other: return std::make_unique<ListedOnlyDevice>();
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
