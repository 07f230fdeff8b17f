#include "platform/sdl/sdl_input.h"

#include <SDL.h>

namespace vk::platform {

bool SdlInput::start() {
  if (started_) return true;
  started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  return started_;
}

void SdlInput::stop() {
  if (!started_) return;
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  started_ = false;
}

bool SdlInput::enumerate(std::vector<InputDeviceInfo>& devices) {
  devices.clear();
  InputDeviceInfo keyboard;
  keyboard.kind = InputDeviceKind::Keyboard;
  keyboard.name = "Keyboard";
  keyboard.instanceGuid = KEYBOARD_GUID;
  devices.push_back(keyboard);
  const int count = SDL_NumJoysticks();
  if (count < 0) return false;
  for (int i = 0; i < count; ++i) {
    InputDeviceInfo pad;
    pad.kind = InputDeviceKind::Joystick;
    const char* padName = SDL_JoystickNameForIndex(i);
    pad.name = padName != nullptr ? padName : "Game controller";
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
    for (int b = 0; b < 16; ++b) pad.instanceGuid[static_cast<std::size_t>(b)] = guid.data[b];
    devices.push_back(pad);
  }
  return true;
}

}  // namespace vk::platform
