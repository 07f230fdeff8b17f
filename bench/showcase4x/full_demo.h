// showcase4x's attract demo at its fullest, shared by the native benchmarks (demo_bench.cpp) and
// the browser's timing page (bench/web/): the bridge stage with all sixteen replayed characters
// in, run by the real scene manager over the built content in the current folder's data/. The
// demo is held between the last entry and its injected START by winding its frame counter back,
// so the characters keep running for as many ticks as a measurement wants. Needs a platform with
// a ready graphics device installed first; no benchmark library here.
#pragma once

#include <algorithm>
#include <cstdint>

#include "characters/character.h"
#include "core/object_heap.h"
#include "input/controller.h"
#include "input/input_system.h"
#include "render/draw_system.h"
#include "scenes/demo_step.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_scene.h"
#include "stages/stage_info.h"

namespace vk::bench {

class FullDemo {
 public:
  // Sets the demo up (once); false when the heap, the scenes or the data are missing.
  bool start() {
    if (!ObjectHeap::reserve()) return false;
    InputSystem::setPlayer(0, &player1_);
    InputSystem::setPlayer(1, &player2_);
    SceneManager::resetState();
    if (!SceneManager::startScenes()) return false;
    try {
      loadProgramFont();
    } catch (...) {
      return false;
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
    return m.current == &DemoStageScene;
  }

  // Stops the scenes and gives the heap back (after a successful start).
  void stop() {
    SceneManager::stopScenes();
    SceneManager::resetState();
    InputSystem::setPlayer(0, nullptr);
    InputSystem::setPlayer(1, nullptr);
    ObjectHeap::release();
  }

  // One tick; the frame counter is wound back before it reaches the injected START.
  void tick() {
    SceneManager::tick();
    SceneScratch& s = *SceneManager::instance().scratch;
    if (s.sceneTimer >= windBackAt_) s.sceneTimer = windBackTo_;
  }

  // How many characters the heap holds, to show what was measured.
  static int characters() {
    int count = 0;
    for (int i = 0; i < HEAP_SLOTS; ++i) {
      if (ObjectHeap::isFree(i)) continue;
      if (dynamic_cast<Character*>(static_cast<GameObject*>(ObjectHeap::slot(i))) != nullptr) {
        ++count;
      }
    }
    return count;
  }
  static bool running() { return SceneManager::instance().current == &DemoStageScene; }

 private:
  NullController player1_;
  NullController player2_;
  std::int32_t windBackTo_ = 0;
  std::int32_t windBackAt_ = 0;
};

}  // namespace vk::bench
