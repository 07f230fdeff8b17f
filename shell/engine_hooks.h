// EngineHooks: the eight function slots through which the shell reaches the drawing system (six
// device hooks) and the scene system (update, render). Start-up sets them all; a fatal rendering
// error clears update and render.
#pragma once

namespace vk {

struct EngineHooks {
  bool (*createScene)() = nullptr;
  void (*destroyScene)() = nullptr;
  bool (*createDeviceObjects)() = nullptr;
  void (*destroyDeviceObjects)() = nullptr;
  bool (*restoreDeviceObjects)() = nullptr;
  void (*invalidateDeviceObjects)() = nullptr;
  void (*update)() = nullptr;
  void (*render)() = nullptr;

  bool deviceHooksComplete() const {
    return createScene && destroyScene && createDeviceObjects && destroyDeviceObjects &&
           restoreDeviceObjects && invalidateDeviceObjects;
  }
};

EngineHooks& engineHooks();

}  // namespace vk
