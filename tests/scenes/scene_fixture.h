// Test fixture for the scene system: a headless platform, the object heap, two scripted player
// controllers, and a started scene manager, in a fresh working directory that can be given the
// build tree's front-end archives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/object_heap.h"
#include "input/controller.h"
#include "input/input_system.h"
#include "platform/headless/headless_platform.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "scenes/scene_manager.h"
#include "shell/engine_hooks.h"
#include "support/temp_working_directory.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"

namespace vk::testing_support {

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    workingDirectory_.enter();
    os.videoPort.setIdleStep(platform::HeadlessSystem::kFreeRunStep);
    platform::install(&os);
    resetLoopState();
    GraphicsDevice::resetState();
    EngineHooks& hooks = engineHooks();
    hooks = EngineHooks{};
    DrawSystem::installDeviceHooks();
    hooks.update = &SceneManager::tick;
    hooks.render = &SceneManager::render;
    ASSERT_TRUE(createMainWindow());
    ASSERT_TRUE(GraphicsDevice::initGraphics());
    ASSERT_TRUE(ObjectHeap::reserve());
    InputSystem::setPlayer(0, &player1);
    InputSystem::setPlayer(1, &player2);
    SceneManager::resetState();
    ASSERT_TRUE(SceneManager::startScenes());
  }

  void TearDown() override {
    SceneManager::stopScenes();
    SceneManager::resetState();
    InputSystem::setPlayer(0, nullptr);
    InputSystem::setPlayer(1, nullptr);
    ObjectHeap::release();
    GraphicsDevice::releaseDevice();
    DrawSystem::destroyScene();
    DrawSystem::clearQueue();
    engineHooks() = EngineHooks{};
    GraphicsDevice::resetState();
    resetLoopState();
    platform::install(nullptr);
    workingDirectory_.leave();
  }

  // Copies the named archives of the build tree's data/kpa into the working directory.
  static void provideArchives(std::initializer_list<const char*> names) {
    std::filesystem::create_directories("data/kpa");
    for (const char* name : names) {
      std::filesystem::copy_file(std::filesystem::path(VESKORUN_DATA_DIR) / "kpa" / name,
                                 std::filesystem::path("data/kpa") / name);
    }
  }

  SceneManager& manager() { return SceneManager::instance(); }
  SceneScratch& scratch() { return *SceneManager::instance().scratch; }

  // Makes `update` the current scene on its first tick, with nothing in the other slots.
  void enter(SceneUpdate update, SceneDraw draw = &drawBlack) {
    SceneManager& m = manager();
    m.current = update;
    m.currentDraw = draw;
    m.next = m.back = nullptr;
    m.nextDraw = m.backDraw = nullptr;
    m.phase = 0;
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

  platform::HeadlessPlatform os;
  NullController player1;
  NullController player2;

 private:
  TempWorkingDirectory workingDirectory_;
};

}  // namespace vk::testing_support
