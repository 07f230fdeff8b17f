// Drawing costs. One representative frame at 1280x960 through the real OpenGL path on SDL's
// off-screen driver (Mesa llvmpipe here), in a window of that size: the background through the
// wave effect plus 300 sprites in six layers, against the floor frames (a frame that only clears
// and presents, one full-screen picture) measured in the same run; also the same frame scaled
// into a window of another size. The tick budget is 16.7 ms. And the CPU cost of queuing 4096
// commands against a plain copy of the same commands into an array.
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
#include "frame_floors.h"
#include "offscreen_device.h"

namespace {

using namespace vk;
using bench::OffscreenDevice;

// The floors every frame benchmark is given against (frame_floors.h): a frame that only clears
// and presents, and one that draws a single full-screen picture.
void BM_FrameFloorClearAndPresent(benchmark::State& state) {
  if (!OffscreenDevice::ready()) {
    state.SkipWithError("no OpenGL device through the off-screen driver");
    return;
  }
  DrawSystem::clearQueue();
  bench::measureFrames(state, [] { GraphicsDevice::clearTarget(0xFF000000u); });
}
BENCHMARK(BM_FrameFloorClearAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameFloorOneFullScreenPicture(benchmark::State& state) {
  if (!OffscreenDevice::ready()) {
    state.SkipWithError("no OpenGL device through the off-screen driver");
    return;
  }
  draw_check::queueWaveScene(false);
  bench::measureFrames(state, [] { draw_check::drawQueued(); });
}
BENCHMARK(BM_FrameFloorOneFullScreenPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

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
  bench::measureFrames(state, [&] {
    WaveEffect::setParameter("wave", wave);
    wave -= 1.0f;
    draw_check::drawQueued();
  });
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
