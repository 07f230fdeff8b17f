/*
 * Maps SDL's keyboard state and raw joysticks onto the platform's device interfaces. enumerate()
 * lists the keyboard and the mouse, then each joystick with an instance GUID derived from the
 * models of all attached pads. It remembers the SDL device index behind each GUID, and open()
 * turns a listed entry back into a device through that index. Open joysticks register their SDL
 * instance ids with the port, so a pad that was pulled out can be reopened on an attached pad of
 * its model that no other open device reads.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "platform/input_devices.h"
#include "platform/key_table.h"
#include "platform/pad_layout.h"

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
      // SDL's array is indexed by SDL scancode, held in the table's usbCode. Codes beyond the
      // length SDL reports are skipped. Pressed keys get 0x80 at the table's scan code, and other
      // entries are left as the caller filled them.
      if (key.usbCode < count && keys[key.usbCode] != 0) state[key.scanCode] = 0x80;
    }
    // Injected keys only add presses; they never clear a key that SDL reports as down.
    for (std::size_t i = 0; i < KEYBOARD_STATE_SIZE; ++i)
      if (port_.injectedKeys[i]) state[i] = 0x80;
  }

 private:
  const SdlInput& port_;
};

// Takes as many bytes of SDL's GUID as DeviceGuid holds.
DeviceGuid toGuid(const SDL_JoystickGUID& guid) {
  DeviceGuid out{};
  std::memcpy(out.data(), guid.data, out.size());
  return out;
}

// The layout SDL's game controller layer knows for the device at this index, or "".
std::string padMapping(int deviceIndex) {
  // SDL allocates the returned string, so it is copied and then freed with SDL_free; a null result
  // gives an empty mapping.
  char* text = SDL_GameControllerMappingForDeviceIndex(deviceIndex);
  if (text == nullptr) return "";
  std::string mapping(text);
  SDL_free(text);
  return mapping;
}

class SdlJoystick final : public InputDevice {
 public:
  // Each axis's value at open is its rest position. SDL reports a released analogue trigger as
  // fully negative on some systems; measured from rest, only pulling the trigger counts.
  SdlJoystick(SdlInput& port, SDL_Joystick* joystick, std::string mapping)
      : port_(port),
        model_(toGuid(SDL_JoystickGetGUID(joystick))),
        mapping_(std::move(mapping)),
        axes_(SDL_JoystickNumAxes(joystick)),
        hats_(SDL_JoystickNumHats(joystick)),
        buttons_(SDL_JoystickNumButtons(joystick)) {
    take(joystick);
  }
  ~SdlJoystick() override { release(); }

  // Succeeds for any level that names a window while the pad is attached; nothing is configured.
  bool setCooperativeLevel(const CooperativeLevel& level) override {
    return level.window != InputWindow::None && SDL_JoystickGetAttached(joystick_);
  }
  // A pad that was pulled out is looked for again among the attached pads of its model.
  PollResult acquire() override {
    // While the pad is attached, acquire only sets the flag. Once it is detached, acquire succeeds
    // only if reopen finds a replacement.
    if (!SDL_JoystickGetAttached(joystick_) && !reopen()) return PollResult::InputLost;
    acquired_ = true;
    return PollResult::Ok;
  }
  bool unacquire() override {
    acquired_ = false;
    return true;
  }
  PollResult poll() override {
    // Losing the pad also drops acquisition, so after a replug the caller must call acquire, which
    // is where the pad is reopened.
    if (!SDL_JoystickGetAttached(joystick_)) {
      acquired_ = false;
      return PollResult::InputLost;
    }
    if (!acquired_) return PollResult::InputLost;
    // SDL_JoystickUpdate refreshes the state of every open joystick, not only this one.
    SDL_JoystickUpdate();
    return PollResult::Ok;
  }

  bool readState(void* buffer, std::size_t size) override {
    if (!acquired_ || size != sizeof(JoystickState) || !SDL_JoystickGetAttached(joystick_))
      return false;
    JoystickState state{};
    // Only the first eight axes are read: 0 to 5 fill axes, 6 and 7 fill the two sliders, and any
    // further axes are ignored. Each value is measured against its rest position.
    for (int a = 0; a < std::min(axes_, kStateAxes); ++a) {
      const std::int32_t value =
          axisToPercent(SDL_JoystickGetAxis(joystick_, a), rest_[static_cast<std::size_t>(a)]);
      if (a < 6) state.axes[a] = value;
      else state.sliders[a - 6] = value;
    }
    for (int h = 0; h < 4; ++h) {
      // Hats the pad lacks read as centred.
      state.hats[h] = h < hats_ ? hatToHundredths(SDL_JoystickGetHat(joystick_, h)) : HAT_CENTRED;
    }
    // Buttons past 32 are dropped; pressed buttons read 0x80 and released ones 0.
    const int buttons = std::min(buttons_, 32);
    for (int b = 0; b < buttons; ++b)
      state.buttons[b] = SDL_JoystickGetButton(joystick_, b) != 0 ? 0x80 : 0x00;
    std::memcpy(buffer, &state, sizeof(state));
    return true;
  }

  std::string keyName(int) const override { return ""; }

  // Axes in SDL's order, then hats, then buttons, with the controls of a known layout.
  std::vector<JoystickObjectInfo> objects() const override {
    std::vector<JoystickObjectInfo> list = joystickObjects(axes_, hats_, buttons_);
    // The layout captured at open is kept through reopen, which only accepts a pad of the same
    // model GUID.
    applyPadMapping(list, mapping_, axes_, hats_, buttons_);
    return list;
  }

 private:
  // Registers the instance id with the port, then updates once so that rest_ holds each axis's
  // value at this moment.
  void take(SDL_Joystick* joystick) {
    joystick_ = joystick;
    port_.notePadOpened(SDL_JoystickInstanceID(joystick_));
    SDL_JoystickUpdate();
    rest_.fill(0);
    for (int a = 0; a < std::min(axes_, kStateAxes); ++a) {
      rest_[static_cast<std::size_t>(a)] = SDL_JoystickGetAxis(joystick_, a);
    }
  }
  void release() {
    // Unregisters before closing, so padInUse stops reporting this instance id.
    port_.notePadClosed(SDL_JoystickInstanceID(joystick_));
    SDL_JoystickClose(joystick_);
  }
  // Opens the first attached pad of the same model and shape that none of the port's pads reads.
  bool reopen() {
    // A candidate must share the model GUID and must not be read by any open device of this port.
    // One that opens but differs in axis, hat or button count is closed and skipped, because the
    // counts fixed at construction size every read.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (toGuid(SDL_JoystickGetDeviceGUID(i)) != model_ ||
          port_.padInUse(SDL_JoystickGetDeviceInstanceID(i))) {
        continue;
      }
      SDL_Joystick* joystick = SDL_JoystickOpen(i);
      if (joystick == nullptr) continue;
      if (SDL_JoystickNumAxes(joystick) != axes_ || SDL_JoystickNumHats(joystick) != hats_ ||
          SDL_JoystickNumButtons(joystick) != buttons_) {
        SDL_JoystickClose(joystick);
        continue;
      }
      // The old handle is released only once a replacement is open, so a failed search leaves the
      // device on its detached pad.
      release();
      take(joystick);
      return true;
    }
    return false;
  }

  SdlInput& port_;
  SDL_Joystick* joystick_ = nullptr;
  DeviceGuid model_;
  std::string mapping_;
  int axes_, hats_, buttons_;
  std::array<std::int16_t, kStateAxes> rest_{};  // raw value of each axis when opened
  bool acquired_ = false;
};

}  // namespace

bool SdlInput::start() {
  // A failed init leaves started_ false, so a later start tries again.
  if (started_) return true;
  // Pads keep reporting while a dialog or another program has the focus, like background devices.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The game controller layer brings SDL's database of pad layouts (and SDL_GAMECONTROLLERCONFIG).
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return started_;
}

void SdlInput::stop() {
  if (!started_) return;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
  // Clears pads_ so that open() cannot use device indices listed before the restart.
  pads_.clear();
}

int SdlInput::addPadMappings(const std::string& text) {
  // Nothing is added before start(), while the controller layer is down, or for empty text.
  if (!started_ || text.empty()) return 0;
  // The 1 makes SDL close the memory stream itself.
  const int added =
      SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1);
  // SDL returns -1 on error, which is reported as zero mappings added.
  return std::max(added, 0);
}

bool SdlInput::padInUse(std::int32_t instanceId) const {
  // If two devices were opened from the same listed pad, the id appears twice and stays in use
  // until both close, since notePadClosed removes one entry per call.
  return std::find(openPads_.begin(), openPads_.end(), instanceId) != openPads_.end();
}

void SdlInput::notePadOpened(std::int32_t instanceId) { openPads_.push_back(instanceId); }

void SdlInput::notePadClosed(std::int32_t instanceId) {
  const auto it = std::find(openPads_.begin(), openPads_.end(), instanceId);
  if (it != openPads_.end()) openPads_.erase(it);
}

bool SdlInput::enumerate(std::vector<InputDeviceInfo>& devices) {
  devices.clear();
  // Both lists are rebuilt from scratch, so when SDL fails the listing still holds the keyboard
  // and the mouse and false is returned.
  pads_.clear();
  devices.push_back({InputDeviceKind::Keyboard, "Keyboard", KEYBOARD_GUID});
  devices.push_back({InputDeviceKind::Other, "Mouse", MOUSE_GUID});
  const int count = SDL_NumJoysticks();
  if (count < 0) return false;
  std::vector<DeviceGuid> models;
  for (int i = 0; i < count; ++i) models.push_back(toGuid(SDL_JoystickGetDeviceGUID(i)));
  // padInstanceGuids gets all models at once and returns one GUID per device index, in the same
  // order.
  const std::vector<DeviceGuid> instances = padInstanceGuids(models);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_JoystickNameForIndex(i);
    devices.push_back({InputDeviceKind::Joystick, name != nullptr ? name : "Game controller",
                       instances[static_cast<std::size_t>(i)]});
    // SDL device indices shift as pads come and go, so this table only matches the pads attached
    // at enumerate time.
    pads_.push_back({instances[static_cast<std::size_t>(i)], i});
  }
  return true;
}

std::unique_ptr<InputDevice> SdlInput::open(const InputDeviceInfo& info) {
  switch (info.kind) {
    case InputDeviceKind::Keyboard: return std::make_unique<SdlKeyboard>(*this);
    case InputDeviceKind::Other: return std::make_unique<ListedOnlyDevice>();
    case InputDeviceKind::Joystick:
      // The first slot with the requested GUID is used; an unknown GUID or a failed SDL open gives
      // null.
      for (const PadSlot& pad : pads_) {
        if (pad.guid != info.instanceGuid) continue;
        SDL_Joystick* joystick = SDL_JoystickOpen(pad.deviceIndex);
        if (joystick == nullptr) return nullptr;
        return std::make_unique<SdlJoystick>(*this, joystick, padMapping(pad.deviceIndex));
      }
      return nullptr;
  }
  return nullptr;
}

// A virtual pad keeps SDL's joystick layer up for itself, so a port stopped and started again
// meanwhile still finds it.
VirtualPad::VirtualPad(int axes, int buttons, int hats)
    : axes_(axes), buttons_(buttons), hats_(hats) {
  // Each constructor takes one reference on the subsystem, and the destructor gives it back.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  attach();
}

std::unique_ptr<VirtualPad> VirtualPad::gameController(const char* name) {
  std::unique_ptr<VirtualPad> pad(new VirtualPad());
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  pad->axes_ = SDL_CONTROLLER_AXIS_MAX;
  pad->buttons_ = 15;  // up to the direction pad
  pad->gameController_ = true;
  pad->name_ = name;
  pad->attach();
  return pad;
}

VirtualPad::~VirtualPad() {
  detach();
  // Detaching comes first, while the joystick layer is still up for SDL's virtual joystick calls.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualPad::attach() {
  // Calling attach twice is harmless: a pad that is already open is left as it is.
  if (joystick_ != nullptr) return;
  if (gameController_) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(axes_);
    desc.nbuttons = static_cast<Uint16>(buttons_);
    desc.name = name_.c_str();
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
  } else {
    deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes_, buttons_, hats_);
  }
  // A failed attach leaves joystick_ null, so attached() reports false.
  if (deviceIndex_ >= 0) joystick_ = SDL_JoystickOpen(deviceIndex_);
}

void VirtualPad::detach() {
  if (joystick_ == nullptr) return;
  // The instance id is read before the handle is closed.
  const SDL_JoystickID id = SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick_));
  SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
  joystick_ = nullptr;
  // SDL detaches virtual joysticks by device index, so the index is found again from the instance
  // id, since it may have shifted since attach.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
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
