// The floors a drawn frame is measured against, in the same run and under the same load: a frame
// that only clears and presents, and one that also draws a single full-screen picture (an opaque
// 1280x960 image, texel for pixel). A frame benchmark times its own loop, then nine frames of each
// floor, and reports its frame as multiples of their medians (x_clear, x_floor) beside its share
// of the tick. Every time is given twice: on the wall clock, and as the CPU time of all the
// process's threads (the rasteriser's workers included), which another program's load on the
// machine disturbs far less.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "offscreen_device.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "tools/draw_check/check_scene.h"

namespace vk::bench {

// Wall-clock and all-threads CPU time, in milliseconds.
struct FrameTimes {
  double wallMs = 0.0;
  double cpuMs = 0.0;
};

inline double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

inline double wallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Times frames drawn by frame() between start() and stop(), per frame.
class FrameClock {
 public:
  void start() {
    wall_ = wallMs();
    cpu_ = processCpuMs();
  }
  FrameTimes stop(double frames) const {
    if (frames <= 0.0) return {};
    return {(wallMs() - wall_) / frames, (processCpuMs() - cpu_) / frames};
  }

 private:
  double wall_ = 0.0;
  double cpu_ = 0.0;
};

// The median of nine single frames drawn by drawFrame (after one unmeasured frame).
template <class Draw>
FrameTimes medianOfNine(Draw drawFrame) {
  drawFrame();
  finishFrame();
  std::vector<double> wall, cpu;
  for (int i = 0; i < 9; ++i) {
    FrameClock clock;
    clock.start();
    drawFrame();
    finishFrame();
    const FrameTimes t = clock.stop(1.0);
    wall.push_back(t.wallMs);
    cpu.push_back(t.cpuMs);
  }
  std::nth_element(wall.begin(), wall.begin() + 4, wall.end());
  std::nth_element(cpu.begin(), cpu.begin() + 4, cpu.end());
  return {wall[4], cpu[4]};
}

// The floor frames; both leave the queue empty.
inline FrameTimes clearAndPresentFrame() {
  DrawSystem::clearQueue();
  return medianOfNine([] { GraphicsDevice::clearTarget(0xFF000000u); });
}

inline FrameTimes fullScreenPictureFrame() {
  draw_check::queueWaveScene(false);
  const FrameTimes t = medianOfNine([] { draw_check::drawQueued(); });
  DrawSystem::clearQueue();
  return t;
}

// Reports a frame's times (from its own loop) as shares of the tick and as multiples of the two
// floors, measured now. Empties the draw queue.
inline void reportAgainstFloors(benchmark::State& state, const FrameTimes& frame) {
  const FrameTimes clear = clearAndPresentFrame();
  const FrameTimes floor = fullScreenPictureFrame();
  constexpr double kTickMs = 1000.0 / 60.0;
  state.counters["of_tick"] = frame.wallMs / kTickMs;
  state.counters["cpu_ms"] = frame.cpuMs;
  state.counters["x_clear"] = frame.wallMs / clear.wallMs;
  state.counters["x_floor"] = frame.wallMs / floor.wallMs;
  state.counters["cpu_x_clear"] = frame.cpuMs / clear.cpuMs;
  state.counters["cpu_x_floor"] = frame.cpuMs / floor.cpuMs;
}

// Runs drawFrame once per iteration, timed, then reports it against the floors.
template <class Draw>
void measureFrames(benchmark::State& state, Draw drawFrame) {
  FrameClock clock;
  clock.start();
  for (auto _ : state) {
    drawFrame();
    finishFrame();
  }
  const FrameTimes frame = clock.stop(static_cast<double>(state.iterations()));
  reportAgainstFloors(state, frame);
}

}  // namespace vk::bench
