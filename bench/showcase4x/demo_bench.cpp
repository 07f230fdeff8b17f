// showcase4x's attract demo at its fullest, against the 16.7 ms tick (of_tick): the bridge stage
// with its three bridges, five decorations and all sixteen replayed characters in, run by the real
// scene manager over the built content of the build tree.
// The stage tick: one SceneManager tick (stage tick, update pass, oscillators, draw pass into the
// queue) per iteration; the goal is below 2%.
// The whole frame: the same tick and then the drawn frame at 1280x960 through the real OpenGL path
// (SDL's off-screen driver, Mesa llvmpipe here); the goal is below 50%.
// The demo is held between the last entry and its injected START by winding its frame counter
// back, so the characters keep running for as many iterations as the benchmark wants.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "offscreen_device.h"
#include "characters/character.h"
#include "core/object_heap.h"
#include "input/controller.h"
#include "input/input_system.h"
#include "scenes/demo_step.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_scene.h"
#include "stages/stage_info.h"

namespace {

using namespace vk;

// The demo stage with every character in, made once for the whole run.
class FullDemo {
 public:
  static FullDemo& instance() {
    static FullDemo demo;
    return demo;
  }
  bool ready() const { return ready_; }

  // One tick; the frame counter is wound back before it reaches the injected START.
  void tick() {
    SceneManager::tick();
    SceneScratch& s = *SceneManager::instance().scratch;
    if (s.sceneTimer >= windBackAt_) s.sceneTimer = windBackTo_;
  }

  // How many characters the heap holds and whether the demo still runs, to show what was measured.
  void reportCast(benchmark::State& state) const {
    int characters = 0;
    for (int i = 0; i < HEAP_SLOTS; ++i) {
      if (ObjectHeap::isFree(i)) continue;
      if (dynamic_cast<Character*>(static_cast<GameObject*>(ObjectHeap::slot(i))) != nullptr) {
        ++characters;
      }
    }
    state.counters["characters"] = characters;
    state.counters["demo_running"] = SceneManager::instance().current == &DemoStageScene ? 1 : 0;
  }

 private:
  FullDemo() {
    if (!bench::OffscreenDevice::ready()) return;
    std::filesystem::current_path(VESKORUN_BUILD_DIR);
    if (!ObjectHeap::reserve()) return;
    InputSystem::setPlayer(0, &player1_);
    InputSystem::setPlayer(1, &player2_);
    SceneManager::resetState();
    if (!SceneManager::startScenes()) return;
    try {
      loadProgramFont();
    } catch (...) {
      return;
    }
    const DemoInfo& demo = BUILD_STAGES.demo;
    int lastEntry = 0;
    for (int i = 0; i < demo.castCount; ++i) lastEntry = std::max(lastEntry, demo.cast[i].entryFrame);
    windBackTo_ = lastEntry + 1;
    windBackAt_ = demo.startInjectionFrame - 10;
    SceneManager& m = SceneManager::instance();
    m.current = &DemoStageScene;
    m.currentDraw = &drawBlack;
    m.next = m.back = nullptr;
    m.nextDraw = m.backDraw = nullptr;
    m.phase = 0;
    while (m.current == &DemoStageScene && m.scratch->sceneTimer < windBackTo_) {
      SceneManager::tick();
      DrawSystem::clearQueue();
    }
    ready_ = m.current == &DemoStageScene;
  }

  NullController player1_;
  NullController player2_;
  std::int32_t windBackTo_ = 0;
  std::int32_t windBackAt_ = 0;
  bool ready_ = false;
};

// The demo, or null after marking the benchmark skipped.
FullDemo* readyDemo(benchmark::State& state) {
  FullDemo& demo = FullDemo::instance();
  if (demo.ready()) return &demo;
  state.SkipWithError("the demo stage could not be set up (device or built data missing)");
  return nullptr;
}

void BM_Showcase4xDemoStageTickSixteenCharacters(benchmark::State& state) {
  FullDemo* demo = readyDemo(state);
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
  FullDemo* demo = readyDemo(state);
  if (demo == nullptr) return;
  for (auto _ : state) {
    demo->tick();
    SceneManager::render();
    bench::finishFrame();
  }
  bench::reportBudget(state);
  demo->reportCast(state);
}
BENCHMARK(BM_Showcase4xDemoWholeFrameSixteenCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame with the cells under the opaque parts of the pictures left out, for the ratio.
void BM_Showcase4xDemoWholeFrameWithCoverSkipping(benchmark::State& state) {
  FullDemo* demo = readyDemo(state);
  if (demo == nullptr) return;
  DrawSystem::setCoverSkipping(true);
  for (auto _ : state) {
    demo->tick();
    SceneManager::render();
    bench::finishFrame();
  }
  DrawSystem::setCoverSkipping(false);
  bench::reportBudget(state);
  demo->reportCast(state);
}
BENCHMARK(BM_Showcase4xDemoWholeFrameWithCoverSkipping)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
