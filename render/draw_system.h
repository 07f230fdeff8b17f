// DrawSystem: owner of every registered drawing resource, and server of the six device hooks.
//
// The hooks walk the registered resources: scene creation and destruction, device-object creation,
// destruction, restoration and invalidation around the device's lifetime and resets.
#pragma once

#include <cstddef>

namespace vk {

class DrawSystem {
 public:
  static bool createScene();
  static void destroyScene();
  static bool createDeviceObjects();
  static void destroyDeviceObjects();
  static bool restoreDeviceObjects();
  static void invalidateDeviceObjects();

  static std::size_t resourceCount();
};

}  // namespace vk
