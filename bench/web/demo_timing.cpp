// demo_timing: the two loops of showcase4x's demo benchmarks (bench/showcase4x/demo_bench.cpp)
// measured in the browser, where Google Benchmark does not run: the stage tick (one scene tick,
// the draw queue cleared) and the whole frame (the tick, the frame drawn through WebGL 2, presented
// and finished). Each is timed in batches, and a batch's mean is one sample; it prints the median
// sample of each as "tick_us N" and "frame_ms N", with the batch counts and the cast measured.
// Depends on the web platform (platform/web/) and the pages' data package for data/.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/constants.h"
#include "platform/display.h"
#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "platform/web/web_platform.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "scenes/scene_manager.h"
#include "shell/main_window.h"
#include "showcase4x/full_demo.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBatches = 15;
constexpr int kTicksPerBatch = 400;  // a tick takes microseconds: the clock's steps are 5 us
constexpr int kFramesPerBatch = 20;

template <typename Step>
double medianBatchMean(int perBatch, Step step) {
  std::vector<double> means;
  for (int b = 0; b < kBatches; ++b) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < perBatch; ++i) step();
    const std::chrono::duration<double> spent = Clock::now() - start;
    means.push_back(spent.count() / perBatch);
  }
  std::sort(means.begin(), means.end());
  return means[means.size() / 2];
}

}  // namespace

int main() {
  using namespace vk;
  std::unique_ptr<platform::Platform> backend = platform::createWebPlatform();
  platform::install(backend.get());
  DrawSystem::installDeviceHooks();
  if (!createMainWindow() || !GraphicsDevice::initGraphics()) {
    std::fprintf(stderr, "demo_timing: no window or graphics device\n");
    return 1;
  }
  bench::FullDemo demo;
  if (!demo.start()) {
    std::fprintf(stderr, "demo_timing: the demo stage could not be set up (data missing?)\n");
    return 1;
  }
  platform::GraphicsPort& port = platform::current().graphics();
  // Warm up: the first frames upload the stage's textures.
  for (int i = 0; i < 30; ++i) {
    demo.tick();
    SceneManager::render();
    port.present();
    port.finish();
  }
  const double tick = medianBatchMean(kTicksPerBatch, [&] {
    demo.tick();
    DrawSystem::clearQueue();
  });
  const double frame = medianBatchMean(kFramesPerBatch, [&] {
    demo.tick();
    SceneManager::render();
    port.present();
    port.finish();
  });
  std::printf("tick_us %.3f\nframe_ms %.3f\n", tick * 1e6, frame * 1e3);
  std::printf("batches %d of %d ticks, %d of %d frames; characters %d, demo running %d\n",
              kBatches, kTicksPerBatch, kBatches, kFramesPerBatch, bench::FullDemo::characters(),
              bench::FullDemo::running() ? 1 : 0);
  // Everything made on the device goes before the device, the device before the platform.
  demo.stop();
  GraphicsDevice::releaseDevice();
  DrawSystem::destroyScene();
  DrawSystem::clearQueue();
  platform::current().display().destroyWindow();
  platform::install(nullptr);
  return 0;
}
