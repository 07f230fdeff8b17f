// SceneManager: the current scene and the 256-byte scratch block that scenes share.
//
// Its tick and render serve the engine's update and render hooks. The scratch block lives from
// start-up (startScenes) to shutdown (stopScenes).
#pragma once

#include <cstdint>

namespace vk {

struct SceneScratch {
  std::uint8_t bytes[256];
};
static_assert(sizeof(SceneScratch) == 256);

class SceneManager {
 public:
  // Allocates the scratch block and enters the first scene. False when memory is short.
  static bool startScenes();
  // Frees the scratch block; tolerates a manager that never started.
  static void stopScenes();
  static SceneScratch* scratch();

  static void tick();    // the update hook
  static void render();  // the render hook
};

}  // namespace vk
