// Drawing costs. One representative frame at 1280x960 through the real OpenGL path on SDL's
// off-screen driver (Mesa llvmpipe here), in a window of that size: the background through the
// wave effect plus 300 sprites in six layers, against a frame that only clears and presents,
// measured in the same run; also the same frame scaled into a window of another size. The tick
// budget is 16.7 ms. And the CPU cost of queuing 4096 commands against a plain copy of the
// same commands into an array.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/constants.h"
#include "platform/display.h"
#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/colored_polygon.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "render/wave_effect.h"
#include "core/engine_hooks.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "tools/draw_check/check_scene.h"

namespace {

using namespace vk;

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

void finishFrame() {
  platform::GraphicsPort& port = platform::current().graphics();
  port.present();
  port.finish();
}

// Frame time as a fraction of the 1/60 s tick.
void reportBudget(benchmark::State& state) {
  state.counters["of_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameClearOnly(benchmark::State& state) {
  if (!OffscreenDevice::ready()) {
    state.SkipWithError("no OpenGL device through the off-screen driver");
    return;
  }
  DrawSystem::clearQueue();
  for (auto _ : state) {
    GraphicsDevice::clearTarget(0xFF000000u);
    finishFrame();
  }
  reportBudget(state);
}
BENCHMARK(BM_FrameClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Draws the benchmark scene (the background through the wave effect or plainly, 300 sprites) once
// per iteration, the wave moving one step per frame, in a window of the given client size.
void runBenchScene(benchmark::State& state, bool waveBackground, int windowW, int windowH) {
  if (!OffscreenDevice::ready()) {
    state.SkipWithError("no OpenGL device through the off-screen driver");
    return;
  }
  platform::current().display().setClientSize(windowW, windowH);
  draw_check::queueBenchScene(300, waveBackground);
  float wave = 0.0f;
  for (auto _ : state) {
    WaveEffect::setParameter("wave", wave);
    wave -= 1.0f;
    draw_check::drawQueued();
    finishFrame();
  }
  reportBudget(state);
  DrawSystem::clearQueue();
  platform::current().display().setClientSize(SCREEN_WIDTH, SCREEN_HEIGHT);
}

void BM_FrameWaveBackgroundAnd300Sprites(benchmark::State& state) {
  runBenchScene(state, true, SCREEN_WIDTH, SCREEN_HEIGHT);
}
BENCHMARK(BM_FrameWaveBackgroundAnd300Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with the background drawn plainly: the difference is the wave program's cost.
void BM_FramePlainBackgroundAnd300Sprites(benchmark::State& state) {
  runBenchScene(state, false, SCREEN_WIDTH, SCREEN_HEIGHT);
}
BENCHMARK(BM_FramePlainBackgroundAnd300Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame as the wave one in a window of another size (full screen on a desktop of another
// resolution, a resized window): drawn off-screen, then scaled into the window, letterboxed.
void BM_FrameWaveBackgroundAnd300SpritesScaledWindow(benchmark::State& state) {
  runBenchScene(state, true, 1024, 700);
}
BENCHMARK(BM_FrameWaveBackgroundAnd300SpritesScaledWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A resource that is never drawn: only the queue's own cost is measured.
DeviceResource g_dummy(1, 1);

DrawCommand sampleCommand(int i) {
  DrawCommand command;
  command.resource = &g_dummy;
  command.position = Vec2(static_cast<float>(i), static_cast<float>(i * 3));
  command.frame = static_cast<std::uint16_t>(i);
  return command;
}

void BM_Queue4096Commands(benchmark::State& state) {
  DrawCommand commands[64];
  for (int i = 0; i < 64; ++i) commands[i] = sampleCommand(i);
  for (auto _ : state) {
    DrawSystem::clearQueue();
    for (int i = 0; i < 4096; ++i) DrawSystem::queue(commands[i & 63], i & 7);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_Queue4096Commands);

// Baseline: copying the same 4096 commands into a plain array.
void BM_Copy4096CommandsBaseline(benchmark::State& state) {
  DrawCommand commands[64];
  for (int i = 0; i < 64; ++i) commands[i] = sampleCommand(i);
  static DrawCommand table[4096];
  for (auto _ : state) {
    for (int i = 0; i < 4096; ++i) table[i] = commands[i & 63];
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_Copy4096CommandsBaseline);

}  // namespace
