// The web backend: the program compiled to WebAssembly running in a browser page. One file per
// service, like the other backends:
//   web_system    clock, sleeping, memory, message boxes, the main loop's driver, storage sync
//   web_display   the page's canvas as the main window, the page's events
//   web_input     keyboard by physical key, game pads through the Gamepad API
//   web_dialogs   the settings dialogs as HTML overlays
//   web_host.js   the page side: storage in IndexedDB, the overlays
// The graphics port (WebGL 2) and the sound output (Web Audio) are separate objects handed to the
// platform, so each can be built and replaced on its own.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace vk::platform {

class WebPlatform : public Platform {
 public:
  WebPlatform(GraphicsPort& graphics, AudioPort& audio);
  ~WebPlatform() override;

  const char* name() const override { return "web"; }
  System& system() override;
  Display& display() override;
  GraphicsPort& graphics() override { return graphics_; }
  AudioPort& audio() override { return audio_; }
  InputPort& input() override;
  DialogPort& dialogs() override;

 private:
  struct Services;
  std::unique_ptr<Services> services_;
  GraphicsPort& graphics_;
  AudioPort& audio_;
};

// The web backend with the browser's own graphics and sound ports.
std::unique_ptr<Platform> createWebPlatform();

}  // namespace vk::platform
