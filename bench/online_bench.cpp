// Online play's worst frame against the 16.7 ms tick (of_tick): showcase2x's stage 1 with two
// players, run by the scene system on the off-screen OpenGL device (Mesa llvmpipe here). Each
// frame a far mask arrives 8 ticks late and differs: the state before that tick is put back and
// the 8 ticks run again, then the present tick runs (every tick keeping its snapshot and hashing
// its state, as the session does) and the frame is drawn. The goal is below 25%. The rollback
// alone (no drawing) and the plain frame (one tick and the drawing) are measured beside it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/engine_hooks.h"
#include "input/controller.h"
#include "input/input_system.h"
#include "offscreen_device.h"
#include "scenes/licence_scene.h"
#include "scenes/rollback_session.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_scene.h"

namespace {

using namespace vk;

// showcase2x's stage 1 in play on the off-screen device, from the build tree's data.
class PlayedStage {
 public:
  PlayedStage() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(VESKORUN_BUILD_DIR);
    if (!bench::OffscreenDevice::ready() || !ObjectHeap::reserve()) return;
    InputSystem::setPlayer(0, &player1_);
    InputSystem::setPlayer(1, &player2_);
    SceneManager::resetState();
    if (!SceneManager::startScenes()) return;
    loadProgramFont();
    engineHooks().render = &SceneManager::render;
    SceneManager& m = SceneManager::instance();
    m.scratch->stageIndex = 1;
    m.scratch->sceneFlags = TWO_PLAYERS;
    m.current = &StageScene;
    m.currentDraw = &drawBlack;
    m.phase = 0;
    for (int i = 0; i < 200 && m.phase != 2; ++i) SceneManager::tick();
    ok_ = m.phase == 2;
  }
  ~PlayedStage() {
    engineHooks().render = nullptr;
    SceneManager::stopScenes();
    SceneManager::resetState();
    DrawSystem::clearQueue();
    DrawSystem::releaseAllButOverlay();
    InputSystem::setPlayer(0, nullptr);
    InputSystem::setPlayer(1, nullptr);
    ObjectHeap::release();
    std::filesystem::current_path(previous_);
  }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path previous_;
  NullController player1_;
  NullController player2_;
  bool ok_ = false;
};

// The players run to and fro and jump; a tick's masks depend on the tick only.
void masks(int t, std::uint16_t& p1, std::uint16_t& p2) {
  const bool right = (t & 0x80) == 0;
  const std::uint16_t jump = (t & 0x3F) < 6 ? static_cast<std::uint16_t>(button::C) : 0;
  p1 = static_cast<std::uint16_t>((right ? button::RIGHT : button::LEFT) | jump);
  p2 = static_cast<std::uint16_t>((right ? button::LEFT : button::RIGHT) | jump);
}

// One tick as the session runs it: snapshot before, the tick, the hash after.
void sessionTick(EngineSimulation& sim, int t) {
  std::uint16_t p1 = 0;
  std::uint16_t p2 = 0;
  masks(t, p1, p2);
  sim.save(t % ROLLBACK_SLOTS);
  sim.advance(p1, p2);
  benchmark::DoNotOptimize(sim.hash());
}

void runFrames(benchmark::State& state, int rollbackTicks, bool draw) {
  PlayedStage stage;
  if (!stage.ok()) {
    state.SkipWithError("no off-screen device, or the built stage 1 cannot be played");
    return;
  }
  EngineSimulation sim;
  int t = 0;
  for (; t < ROLLBACK_WINDOW; ++t) sessionTick(sim, t);
  for (auto _ : state) {
    if (rollbackTicks > 0) {
      const int from = t - rollbackTicks;
      sim.load(from % ROLLBACK_SLOTS);
      for (int r = from; r < t; ++r) sessionTick(sim, r);
    }
    sessionTick(sim, t);
    ++t;
    if (draw) {
      GraphicsDevice::renderFrame();  // the scene's draw and the present
      platform::current().graphics().finish();
    }
  }
  bench::reportBudget(state);
}

void BM_OnlineFrameRollback8TicksStage1TwoPlayersDrawn(benchmark::State& state) {
  runFrames(state, ROLLBACK_WINDOW, true);
}
BENCHMARK(BM_OnlineFrameRollback8TicksStage1TwoPlayersDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnlineRollback8TicksStage1TwoPlayers(benchmark::State& state) {
  runFrames(state, ROLLBACK_WINDOW, false);
}
BENCHMARK(BM_OnlineRollback8TicksStage1TwoPlayers)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OnlineFrameNoRollbackStage1TwoPlayersDrawn(benchmark::State& state) {
  runFrames(state, 0, true);
}
BENCHMARK(BM_OnlineFrameNoRollbackStage1TwoPlayersDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
