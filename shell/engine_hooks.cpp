#include "shell/engine_hooks.h"

namespace vk {

EngineHooks& engineHooks() {
  static EngineHooks hooks;
  return hooks;
}

}  // namespace vk
