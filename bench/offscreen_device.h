// The off-screen OpenGL device the frame benchmarks draw on (SDL's off-screen driver, Mesa
// llvmpipe here), at the back buffer's size without vsync, made once and kept for the whole run;
// and the helpers every frame benchmark ends its frames and reports its budget with.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/constants.h"
#include "platform/display.h"
#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "shell/main_window.h"

namespace vk::bench {

// The off-screen device for the frame benchmarks; made once, kept for the whole run.
class OffscreenDevice {
 public:
  static bool ready() {
    static OffscreenDevice device;
    return device.ok_;
  }

 private:
  OffscreenDevice() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    backend_ = platform::createSdlPlatform(error);
    if (!backend_) return;
    platform::install(backend_.get());
    DrawSystem::installDeviceHooks();
    ok_ = createMainWindow() && GraphicsDevice::initGraphics();
    if (!ok_) return;
    // The off-screen driver's desktop is smaller than the back buffer, so the window was fitted
    // down to it; a player's window shows the back buffer 1:1.
    platform::current().display().setClientSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    // Measure drawing, not waiting for a retrace: the same device without vsync.
    platform::DeviceParams params = GraphicsDevice::state().params;
    params.vsync = false;
    ok_ = platform::current().graphics().resetDevice(params) == platform::DeviceResult::Ok;
  }
  ~OffscreenDevice() {
    if (!backend_) return;
    // Everything made on the device goes before the device, the device before the platform.
    GraphicsDevice::releaseDevice();
    DrawSystem::destroyScene();
    platform::current().display().destroyWindow();
    platform::install(nullptr);
    backend_.reset();
    platform::shutdownSdl();
  }

  std::unique_ptr<platform::Platform> backend_;
  bool ok_ = false;
};

inline void finishFrame() {
  platform::GraphicsPort& port = platform::current().graphics();
  port.present();
  port.finish();
}

// Frame time as a fraction of the 1/60 s tick.
inline void reportBudget(benchmark::State& state) {
  state.counters["of_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace vk::bench
