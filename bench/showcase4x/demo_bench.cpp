// showcase4x's attract demo at its fullest, against the 16.7 ms tick (of_tick): the bridge stage
// with its three bridges, five decorations and all sixteen replayed characters in, run by the real
// scene manager over the built content of the build tree.
// The stage tick: one SceneManager tick (stage tick, update pass, oscillators, draw pass into the
// queue) per iteration; the goal is below 2%.
// The whole frame: the same tick and then the drawn frame at 1280x960 through the real OpenGL path
// (SDL's off-screen driver, Mesa llvmpipe here); the goal is below a third of the tick, also given
// as multiples of the floor frames measured beside it (frame_floors.h).
// The demo is held between the last entry and its injected START (showcase4x/full_demo.h). The
// browser's timing page (bench/web/) measures the same two loops for the web's ratio.
// Snapshots of the same stage: taking and restoring one (goal: both together below 50 us) and
// its bytes; the rewind buffer's cost per tick (a keyframe every KEYFRAME_INTERVAL ticks, the
// input logged on every tick) against the tick (goal: below 0.5%), and the memory that 60 s of
// rewind holds (goal: below 64 MB).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "frame_floors.h"
#include "offscreen_device.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "scenes/rewind_buffer.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_snapshot.h"
#include "showcase4x/full_demo.h"
#include "shell/practice.h"

namespace {

using namespace vk;

// The demo stage with every character in, made once for the whole run.
class BenchDemo {
 public:
  static BenchDemo& instance() {
    static BenchDemo demo;
    return demo;
  }
  bool ready() const { return ready_; }
  void tick() { demo_.tick(); }

  // How many characters the heap holds and whether the demo still runs, to show what was measured.
  void reportCast(benchmark::State& state) const {
    state.counters["characters"] = bench::FullDemo::characters();
    state.counters["demo_running"] = bench::FullDemo::running() ? 1 : 0;
  }

 private:
  BenchDemo() {
    if (!bench::OffscreenDevice::ready()) return;
    std::filesystem::current_path(VESKORUN_BUILD_DIR);
    ready_ = demo_.start();
  }

  bench::FullDemo demo_;
  bool ready_ = false;
};

// The demo, or null after marking the benchmark skipped.
BenchDemo* readyDemo(benchmark::State& state) {
  BenchDemo& demo = BenchDemo::instance();
  if (demo.ready()) return &demo;
  state.SkipWithError("the demo stage could not be set up (device or built data missing)");
  return nullptr;
}

void BM_Showcase4xDemoStageTickSixteenCharacters(benchmark::State& state) {
  BenchDemo* demo = readyDemo(state);
  if (demo == nullptr) return;
  for (auto _ : state) {
    demo->tick();
    DrawSystem::clearQueue();
  }
  bench::reportBudget(state);
  demo->reportCast(state);
}
BENCHMARK(BM_Showcase4xDemoStageTickSixteenCharacters)->Unit(benchmark::kMicrosecond);

void BM_Showcase4xDemoWholeFrameSixteenCharacters(benchmark::State& state) {
  BenchDemo* demo = readyDemo(state);
  if (demo == nullptr) return;
  bench::measureFrames(state, [&] {
    demo->tick();
    SceneManager::render();
  });
  demo->reportCast(state);
}
BENCHMARK(BM_Showcase4xDemoWholeFrameSixteenCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame drawing everything, what the pictures cover included, for the ratio.
void BM_Showcase4xDemoWholeFrameWithoutCoverSkipping(benchmark::State& state) {
  BenchDemo* demo = readyDemo(state);
  if (demo == nullptr) return;
  DrawSystem::setCoverSkipping(false);
  bench::measureFrames(state, [&] {
    demo->tick();
    SceneManager::render();
  });
  DrawSystem::setCoverSkipping(true);
  demo->reportCast(state);
}
BENCHMARK(BM_Showcase4xDemoWholeFrameWithoutCoverSkipping)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Showcase4xSnapshotTakeAndRestore(benchmark::State& state) {
  BenchDemo* demo = readyDemo(state);
  if (demo == nullptr) return;
  demo->tick();
  StageSnapshot snapshot;
  takeSnapshot(snapshot);
  for (auto _ : state) {
    takeSnapshot(snapshot);
    restoreSnapshot(snapshot);
  }
  state.counters["snapshot_bytes"] = static_cast<double>(snapshot.bytes());
  state.counters["heap_slots"] = static_cast<double>(snapshot.heap.bytes.size() / ObjectHeap::SLOT_SIZE);
  demo->reportCast(state);
}
BENCHMARK(BM_Showcase4xSnapshotTakeAndRestore)->Unit(benchmark::kMicrosecond);

// Per iteration one tick's share of the rewind buffer's work: the logged input, and a keyframe on
// every KEYFRAME_INTERVAL-th iteration. The stage is not ticked in between: a keyframe costs the
// same whatever moved.
void BM_Showcase4xRewindRecordPerTick(benchmark::State& state) {
  BenchDemo* demo = readyDemo(state);
  if (demo == nullptr) return;
  RewindBuffer rewind(KEYFRAME_INTERVAL, REWIND_TICKS);
  rewind.start();
  const TickInput input = currentTickInput();
  for (auto _ : state) rewind.record(input);
  bench::reportBudget(state);
  demo->reportCast(state);
}
BENCHMARK(BM_Showcase4xRewindRecordPerTick)->Unit(benchmark::kMicrosecond);

// Sixty seconds of play with the rewind buffer recording: the bytes it then holds.
void BM_Showcase4xRewindMemorySixtySeconds(benchmark::State& state) {
  BenchDemo* demo = readyDemo(state);
  if (demo == nullptr) return;
  std::size_t bytes = 0;
  int back = 0;
  for (auto _ : state) {
    RewindBuffer rewind(KEYFRAME_INTERVAL, REWIND_TICKS);
    rewind.start();
    for (int t = 0; t < 60 * 60; ++t) {
      demo->tick();
      DrawSystem::clearQueue();
      rewind.record(currentTickInput());
    }
    bytes = rewind.memoryBytes();
    back = rewind.ticksBack();
  }
  state.counters["rewind_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["ticks_back"] = back;
  demo->reportCast(state);
}
BENCHMARK(BM_Showcase4xRewindMemorySixtySeconds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
