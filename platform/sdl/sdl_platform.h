// The SDL backend: SDL2 for the window, events, counter, message boxes and sound output, an OpenGL
// 3.3 core context as the rendering device. This is the backend players run.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace vk::platform {

// Creates the SDL backend. Returns nullptr (and a reason) when SDL cannot start at all.
std::unique_ptr<Platform> createSdlPlatform(std::string& error);
// Ends SDL once the platform made by createSdlPlatform has been destroyed.
void shutdownSdl();

}  // namespace vk::platform
