// EngineHooks: the eight function slots through which the shell reaches the drawing system (six
// device hooks) and the scene system (update, render). Start-up sets them all; a fatal rendering
// error clears update and render.
//
// HostHooks: the few things the lower layers ask of the layers above them (the shell's activation
// switch and window size, the sound system's pause, the main loop's frame skipping). Start-up sets
// them; an empty slot does nothing, so render/ and scenes/ run without a shell (tests, tools).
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

struct HostHooks {
  bool (*setActive)(bool activate) = nullptr;          // pause/resume timer, input and sound
  void (*setClientSize)(int width, int height, bool centre) = nullptr;
  void (*pauseSound)() = nullptr;                      // the device was lost
  void (*resumeSound)() = nullptr;                     // the device is back
  void (*allowFrameSkip)(bool allowed) = nullptr;      // the scene's lag may be skipped
};

HostHooks& hostHooks();

// Calls of the host hooks that do nothing while a slot is empty.
namespace host {
inline void setActive(bool activate) {
  if (hostHooks().setActive) hostHooks().setActive(activate);
}
inline void setClientSize(int width, int height, bool centre) {
  if (hostHooks().setClientSize) hostHooks().setClientSize(width, height, centre);
}
inline void pauseSound() {
  if (hostHooks().pauseSound) hostHooks().pauseSound();
}
inline void resumeSound() {
  if (hostHooks().resumeSound) hostHooks().resumeSound();
}
inline void allowFrameSkip(bool allowed) {
  if (hostHooks().allowFrameSkip) hostHooks().allowFrameSkip(allowed);
}
}  // namespace host

}  // namespace vk
