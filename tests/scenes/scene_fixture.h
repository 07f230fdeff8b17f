// Test fixture for the scene system: a headless platform, the object heap, two scripted player
// controllers, and a started scene manager, in a fresh working directory that can be given the
// build tree's front-end archives; and the pieces of it that other scene fixtures share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/object_heap.h"
#include "input/controller.h"
#include "input/input_system.h"
#include "platform/headless/headless_platform.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "scenes/scene_manager.h"
#include "core/engine_hooks.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "support/headless_run.h"
#include "support/headless_scenes.h"

namespace vk::testing_support {

// The scene system as start-up leaves it: the object heap reserved, the two players' controllers,
// the scene manager reset and started. stopSceneSystem undoes it.
inline void startSceneSystem(Controller& player1, Controller& player2) {
  ASSERT_TRUE(startScenesWith(player1, player2));
}

inline void stopSceneSystem() { stopScenes(); }

// Makes `update` the current scene on its first tick, with nothing in the other slots.
inline void enterScene(SceneUpdate update, SceneDraw draw) {
  SceneManager& m = SceneManager::instance();
  m.current = update;
  m.currentDraw = draw;
  m.next = m.back = nullptr;
  m.nextDraw = m.backDraw = nullptr;
  m.phase = 0;
}

// Copies the named archives of the build tree's data/kpa into the working directory.
inline void provideArchives(std::initializer_list<const char*> names) {
  std::filesystem::create_directories("data/kpa");
  for (const char* name : names) {
    std::filesystem::copy_file(std::filesystem::path(VESKORUN_DATA_DIR) / "kpa" / name,
                               std::filesystem::path("data/kpa") / name);
  }
}

class SceneFixture : public HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    ASSERT_TRUE(startHeadlessEngine());
    startSceneSystem(player1, player2);
  }

  void TearDown() override {
    stopSceneSystem();
    stopHeadlessEngine();
    HeadlessRun::TearDown();
  }

  SceneManager& manager() { return SceneManager::instance(); }
  SceneScratch& scratch() { return *SceneManager::instance().scratch; }

  void enter(SceneUpdate update, SceneDraw draw = &drawBlack) { enterScene(update, draw); }
  static void provideArchives(std::initializer_list<const char*> names) {
    testing_support::provideArchives(names);
  }

  // One tick with player 1 (and player 2) pressing the given buttons for this tick only.
  void tick(Buttons player1Presses = 0, Buttons player2Presses = 0) {
    player1.setPressed(player1Presses);
    player2.setPressed(player2Presses);
    SceneManager::tick();
    player1.setPressed(0);
    player2.setPressed(0);
  }

  // Ticks until the current scene is no longer `scene`; returns how many ticks that took (the
  // tick that switched included), or -1 after `limit` ticks.
  int ticksUntilLeaving(SceneUpdate scene, int limit) {
    for (int n = 1; n <= limit; ++n) {
      tick();
      if (manager().current != scene) return n;
    }
    return -1;
  }

  NullController player1;
  NullController player2;
};

}  // namespace vk::testing_support
