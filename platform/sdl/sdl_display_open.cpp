/*
 * Starts SDL's video subsystem, but if no driver was requested and SDL settled on the offscreen or
 * dummy driver, it shuts the subsystem down again and fails. The one-argument form reports why;
 * the other wraps it and prints the reason at most once per process.
 */
#include "platform/sdl/sdl_display_open.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vk::platform {

namespace {

bool drawsNowhere(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : "(not set)";
}

}  // namespace

bool openSdlDisplay(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // SDL_GetHint also reads SDL_VIDEODRIVER from the environment, so a driver asked for by name,
  // even offscreen, is accepted.
  if ((asked == nullptr || *asked == '\0') && drawsNowhere(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display could be opened (DISPLAY " + environment("DISPLAY") + ", WAYLAND_DISPLAY " +
            environment("WAYLAND_DISPLAY") +
            "); to draw without a display, set SDL_VIDEODRIVER=offscreen";
    // Copied into SDL's error too, so callers reading SDL_GetError see the same reason.
    SDL_SetError("%s", error.c_str());
    return false;
  }
  return true;
}

bool openSdlDisplay() {
  static bool said = false;
  std::string error;
  if (openSdlDisplay(error)) return true;
  if (!said) std::fprintf(stderr, "%s\n", error.c_str());
  said = true;
  return false;
}

}  // namespace vk::platform
