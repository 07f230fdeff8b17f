// The SDL backend: SDL2 for the window, events, counter, message boxes and sound output, an OpenGL
// 3.3 core context as the rendering device. This is the backend players run.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

struct SDL_Window;

namespace vk::platform {

// Creates the SDL backend. Returns nullptr (and a reason) when SDL cannot start at all.
std::unique_ptr<Platform> createSdlPlatform(std::string& error);
// Ends SDL once the platform made by createSdlPlatform has been destroyed.
void shutdownSdl();

// The SDL backend drawing through OpenGL ES 3.0, the dialect the web build gives WebGL 2: the same
// window, events and services, with an ES context and the ES copy of the drawing core in place of
// the desktop ones, so that the desktop tests check the web build's drawing on Mesa. Defined in
// the platform_gles library (sdl_gles_platform.cpp).
std::unique_ptr<Platform> createSdlGlesPlatform(std::string& error);

// The main window of a platform made by createSdlPlatform (null before it is created).
SDL_Window* sdlMainWindow(Platform& sdlPlatform);

}  // namespace vk::platform
