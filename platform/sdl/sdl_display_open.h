// Opening SDL's video side. When no display can be reached (the X server refuses or is restarting,
// no Wayland compositor), SDL quietly falls back to its off-screen driver and the program would
// play on in a window nobody can see, ending with success. Off-screen drawing is for those who ask
// for it by name (SDL_VIDEODRIVER=offscreen, as the screen tests do); anyone else gets a failure
// that says which display could not be opened.
#pragma once

#include <string>

namespace vk::platform {

// SDL_InitSubSystem(SDL_INIT_VIDEO), refused (and undone) when SDL settled on a driver without a
// display that nobody asked for. On failure `error` says why.
bool openSdlDisplay(std::string& error);

// The same, with the reason written once to standard error.
bool openSdlDisplay();

}  // namespace vk::platform
