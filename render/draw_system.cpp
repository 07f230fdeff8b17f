#include "render/draw_system.h"

namespace vk {

// No resource classes are registered yet: every hook succeeds over an empty resource list.
bool DrawSystem::createScene() { return true; }
void DrawSystem::destroyScene() {}
bool DrawSystem::createDeviceObjects() { return true; }
void DrawSystem::destroyDeviceObjects() {}
bool DrawSystem::restoreDeviceObjects() { return true; }
void DrawSystem::invalidateDeviceObjects() {}
std::size_t DrawSystem::resourceCount() { return 0; }

}  // namespace vk
