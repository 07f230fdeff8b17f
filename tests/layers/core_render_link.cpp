// Links core/ and render/ with the platform layer and nothing else: a reference from either
// folder to the shell, the scenes, the characters or the sound system fails this program's link.
#include "core/build_info.h"
#include "core/constants.h"
#include "core/engine_hooks.h"
#include "core/object_heap.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"

namespace vk {
// What a build folder supplies to the engine.
const float SCALE = 1.0f;
const BuildInfo BUILD{"layers", 0, "layers %s"};
}  // namespace vk

int main() {
  // Every object file of both folders is linked (an object library), so this only has to run.
  return vk::engineHooks().update == nullptr && vk::ObjectHeap::slot(0) == nullptr ? 0 : 1;
}
