#include "render/graphics_device.h"

#include <string>

#include "audio/sound_system.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "shell/engine_hooks.h"
#include "shell/main_loop.h"

namespace vk {

namespace {

GraphicsDeviceState g_device;

void errorBox(const char* caption, const char* text) {
  platform::MessageBoxRequest box;
  box.caption = caption;
  box.text = text;
  box.icon = platform::BoxIcon::Error;
  box.ownedByMainWindow = true;
  platform::current().system().showMessageBox(box);
}

platform::GraphicsPort& port() { return platform::current().graphics(); }

void buildPresentParams() {
  g_device.params = platform::DeviceParams{};
  g_device.params.windowed = g_device.windowed;
}

}  // namespace

GraphicsDeviceState& GraphicsDevice::state() { return g_device; }

void GraphicsDevice::resetState() { g_device = GraphicsDeviceState{}; }

bool GraphicsDevice::initGraphics() {
  if (!engineHooks().deviceHooksComplete()) {
    errorBox("Initialize device failed!",
             "One of the device pointers was invalid.\r\nThis is a level 3 bug. Please report!");
    return false;
  }
  // There is no separate graphics-system object to create: the port is always present.
  if (!engineHooks().createScene()) {
    errorBox("Game Error!", "Failed the create scene objects!");
    shutdownGraphics();
    return false;
  }
  buildPresentParams();
  if (!createDevice()) {
    errorBox("Direct3D Error!", "Failed to initialize the 3D device!");
    shutdownGraphics();
    return false;
  }
  setActive(true);
  return true;
}

bool GraphicsDevice::createDevice() {
  const platform::DeviceResult result = port().createDevice(g_device.params);
  if (result != platform::DeviceResult::Ok) {
    const char* text = nullptr;
    switch (result) {
      case platform::DeviceResult::OutOfVideoMemory: text = "Out of memory!"; break;
      case platform::DeviceResult::DeviceLost: text = "The 3D device was lost!"; break;
      case platform::DeviceResult::NotAvailable: text = "3D device not available!"; break;
      case platform::DeviceResult::InvalidCall:
        if (!g_device.windowed) return fallBackToWindowed();
        text = "One of the 3D device parameters was invalid!";
        break;
      default: text = "Unknown error!"; break;
    }
    errorBox("Direct3D Device Error!", text);
    return false;
  }
  g_device.hasDevice = true;
  if (!g_device.pow2Textures && port().needsPowerOfTwoTextures()) g_device.pow2Textures = true;
  g_device.waveEffect = port().hasPixelShaders();
  EngineHooks& hooks = engineHooks();
  if (!hooks.createDeviceObjects()) {
    hooks.destroyDeviceObjects();
    releaseDevice();
    return false;
  }
  g_device.objectsCreated = true;
  if (hooks.restoreDeviceObjects()) {
    g_device.objectsRestored = true;
  } else {
    hooks.invalidateDeviceObjects();
  }
  return true;
}

void GraphicsDevice::releaseDevice() {
  if (!g_device.hasDevice) return;
  EngineHooks& hooks = engineHooks();
  if (g_device.objectsRestored) {
    g_device.objectsRestored = false;
    if (hooks.invalidateDeviceObjects) hooks.invalidateDeviceObjects();
  }
  if (g_device.objectsCreated) {
    g_device.objectsCreated = false;
    if (hooks.destroyDeviceObjects) hooks.destroyDeviceObjects();
  }
  g_device.waveEffect = false;
  port().releaseDevice();
  g_device.hasDevice = false;
}

void GraphicsDevice::shutdownGraphics() {
  setActive(false);
  releaseDevice();
}

bool GraphicsDevice::resetDevice() {
  EngineHooks& hooks = engineHooks();
  if (g_device.objectsRestored) {
    g_device.objectsRestored = false;
    hooks.invalidateDeviceObjects();
  }
  if (port().resetDevice(g_device.params) != platform::DeviceResult::Ok) return false;
  if (hooks.restoreDeviceObjects()) {
    g_device.objectsRestored = true;
    return true;
  }
  hooks.invalidateDeviceObjects();
  return false;
}

bool GraphicsDevice::renderFrame() {
  if (!g_device.hasDevice) return false;
  if (g_device.deviceLost) {
    switch (port().testDevice()) {
      case platform::DeviceState::Lost: return true;
      case platform::DeviceState::ResetReady: return resetDevice();
      case platform::DeviceState::Failed: return true;
      case platform::DeviceState::Ready:
        g_device.deviceLost = false;
        SoundSystem::resumeAll();
        break;
    }
  }
  if (engineHooks().render) engineHooks().render();
  if (port().present() == platform::DeviceResult::DeviceLost) {
    SoundSystem::pauseAll();
    g_device.deviceLost = true;
  }
  return true;
}

void GraphicsDevice::toggleFullScreen() {
  setActive(false);
  g_device.windowed = !g_device.windowed;
  buildPresentParams();
  resetDevice();
  setActive(true);
}

bool GraphicsDevice::fallBackToWindowed() {
  if (g_device.windowed) return false;
  setActive(false);
  releaseDevice();
  g_device.windowed = true;
  buildPresentParams();
  if (!createDevice()) return false;
  setActive(true);
  return true;
}

void GraphicsDevice::clearTarget(std::uint32_t argb) {
  if (g_device.hasDevice) port().clear(argb);
}

}  // namespace vk
