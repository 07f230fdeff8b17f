// The engine as start-up leaves it before the first scene runs, over the installed (headless)
// platform: loop state, host and device hooks with the scene manager as update and render, the
// main window, the graphics device, the object heap, both players' controllers and a started
// scene manager. Shared by the scene test fixtures and the demo runner; no test framework here.
#pragma once

#include "core/engine_hooks.h"
#include "core/object_heap.h"
#include "input/controller.h"
#include "input/input_system.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "scenes/scene_manager.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"

namespace vk::testing_support {

// The hooks, the main window and the graphics device. False when the window or device fails.
inline bool startHeadlessEngine() {
  resetLoopState();
  installHostHooks();
  GraphicsDevice::resetState();
  EngineHooks& hooks = engineHooks();
  hooks = EngineHooks{};
  DrawSystem::installDeviceHooks();
  hooks.update = &SceneManager::tick;
  hooks.render = &SceneManager::render;
  return createMainWindow() && GraphicsDevice::initGraphics();
}

inline void stopHeadlessEngine() {
  GraphicsDevice::releaseDevice();
  DrawSystem::destroyScene();
  DrawSystem::clearQueue();
  engineHooks() = EngineHooks{};
  hostHooks() = HostHooks{};
  GraphicsDevice::resetState();
  resetLoopState();
}

// The object heap reserved, the two players' controllers, the scene manager reset and started.
// False when the heap or the manager does not start.
inline bool startScenesWith(Controller& player1, Controller& player2) {
  if (!ObjectHeap::reserve()) return false;
  InputSystem::setPlayer(0, &player1);
  InputSystem::setPlayer(1, &player2);
  SceneManager::resetState();
  return SceneManager::startScenes();
}

inline void stopScenes() {
  SceneManager::stopScenes();
  SceneManager::resetState();
  InputSystem::setPlayer(0, nullptr);
  InputSystem::setPlayer(1, nullptr);
  ObjectHeap::release();
}

}  // namespace vk::testing_support
