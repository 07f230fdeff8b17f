// The platform contract: everything the engine needs from the operating system, in one place.
//
// The engine never includes SDL, OpenGL, ImGui or emscripten; it talks to these interfaces only.
// Three backends implement them: platform/sdl (SDL2 + OpenGL 3.3 core, the real game),
// platform/headless (no window, no sound, a clock the caller advances, scripted answers; used by
// tests and --headless) and platform/web (the browser, in the web build).
// Each service is its own interface so a backend can grow one service without touching the others:
//   System        clock, sleeping, thread pinning, memory for the object heap, message boxes,
//                 the main loop's driver
//   Display       the main window and its event queue
//   GraphicsPort  the rendering device (context, clear, present, loss and reset)
//   AudioPort     the sound output device
//   InputPort     keyboards and game controllers
//   DialogPort    the modal settings dialogs
// Exactly one Platform is current while the program runs (see install()).
#pragma once

namespace vk::platform {

class System;
class Display;
class GraphicsPort;
class AudioPort;
class InputPort;
class DialogPort;

class Platform {
 public:
  virtual ~Platform() = default;
  virtual const char* name() const = 0;  // "sdl", "headless" or "web"
  virtual System& system() = 0;
  virtual Display& display() = 0;
  virtual GraphicsPort& graphics() = 0;
  virtual AudioPort& audio() = 0;
  virtual InputPort& input() = 0;
  virtual DialogPort& dialogs() = 0;
};

// The current platform. install() does not take ownership; pass nullptr to uninstall.
void install(Platform* platform);
Platform& current();
bool installed();

}  // namespace vk::platform
