// The detached world: the fallback a character holds before its creator gives it a stage.
#include "objects/stage_world.h"

namespace vk {

StageWorld& detachedWorld() {
  static StageWorld world;
  return world;
}

}  // namespace vk
