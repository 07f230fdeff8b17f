/*
 * Each accessor returns one static hook table, created with every slot empty.
 */
#include "core/engine_hooks.h"

namespace vk {

EngineHooks& engineHooks() {
  static EngineHooks hooks;
  return hooks;
}

HostHooks& hostHooks() {
  static HostHooks hooks;
  return hooks;
}

}  // namespace vk
