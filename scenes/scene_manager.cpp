#include "scenes/scene_manager.h"

#include "platform/platform.h"
#include "platform/system.h"
#include "render/graphics_device.h"
#include "shell/main_loop.h"

namespace vk {

namespace {
SceneScratch* g_scratch = nullptr;
bool g_started = false;
}  // namespace

bool SceneManager::startScenes() {
  // Zero-filled memory from the system, like the object heap.
  g_scratch = static_cast<SceneScratch*>(
      platform::current().system().reserveMemory(sizeof(SceneScratch)));
  g_started = false;
  return g_scratch != nullptr;
}

void SceneManager::stopScenes() {
  if (g_scratch == nullptr) return;
  platform::current().system().releaseMemory(g_scratch, sizeof(SceneScratch));
  g_scratch = nullptr;
}

SceneScratch* SceneManager::scratch() { return g_scratch; }

void SceneManager::tick() {
  // Frame skipping is allowed once the first scene has run a tick.
  loopState().frameSkipAllowed = g_started;
  g_started = true;
}

void SceneManager::render() { GraphicsDevice::clearTarget(0xFF000000u); }

}  // namespace vk
