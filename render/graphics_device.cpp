#include "render/graphics_device.h"

#include <string>

#include "core/engine_hooks.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "render/wave_effect.h"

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

// Rebuilt from scratch before every creation and mode switch: a 1280x960 back buffer in both
// modes, one retrace per present, a 16-bit depth buffer, 60 Hz in full screen.
void buildPresentParams() {
  g_device.params = platform::DeviceParams{};
  g_device.params.backBufferWidth = SCREEN_WIDTH;
  g_device.params.backBufferHeight = SCREEN_HEIGHT;
  g_device.params.windowed = g_device.windowed;
  g_device.params.vsync = true;
  g_device.params.refreshRate = g_device.windowed ? 0 : 60;
  g_device.params.depthBits = 16;
}

// Device objects are gone or about to go: invalidate them and tell the wave effect.
void invalidateObjects() {
  if (!g_device.objectsRestored) return;
  g_device.objectsRestored = false;
  engineHooks().invalidateDeviceObjects();
  WaveEffect::onLostDevice();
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
  host::setActive(true);
  return true;
}

bool GraphicsDevice::createDevice() {
  platform::current().display().applyModeStyles(g_device.windowed);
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
  if (g_device.windowed) host::setClientSize(SCREEN_WIDTH, SCREEN_HEIGHT, true);
  if (!g_device.pow2Textures && port().needsPowerOfTwoTextures()) g_device.pow2Textures = true;
  g_device.waveEffect = port().hasPixelShaders() && WaveEffect::create();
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
    WaveEffect::onLostDevice();
  }
  return true;
}

void GraphicsDevice::releaseDevice() {
  if (!g_device.hasDevice) return;
  EngineHooks& hooks = engineHooks();
  if (g_device.objectsRestored) {
    g_device.objectsRestored = false;
    if (hooks.invalidateDeviceObjects) hooks.invalidateDeviceObjects();
    WaveEffect::onLostDevice();
  }
  if (g_device.objectsCreated) {
    g_device.objectsCreated = false;
    if (hooks.destroyDeviceObjects) hooks.destroyDeviceObjects();
  }
  WaveEffect::release();
  g_device.waveEffect = false;
  const bool clean = port().releaseDevice();
  g_device.hasDevice = false;
  if (!clean) {
    errorBox("Direct3D Error!", "Failed to clean-up the 3D device! The program will terminate.");
    platform::current().display().destroyWindow();
  }
}

void GraphicsDevice::shutdownGraphics() {
  host::setActive(false);
  releaseDevice();
}

// A failed reset leaves nothing to draw with: the device then counts as lost, so that the next
// frame tests it and resets again.
bool GraphicsDevice::resetDevice() {
  if (!g_device.hasDevice) return false;
  invalidateObjects();
  if (port().resetDevice(g_device.params) != platform::DeviceResult::Ok) {
    g_device.deviceLost = true;
    return false;
  }
  WaveEffect::onResetDevice();
  if (engineHooks().restoreDeviceObjects()) {
    g_device.objectsRestored = true;
    return true;
  }
  engineHooks().invalidateDeviceObjects();
  WaveEffect::onLostDevice();
  g_device.deviceLost = true;
  return false;
}

bool GraphicsDevice::renderFrame() {
  if (!g_device.hasDevice) return false;
  if (g_device.deviceLost) {
    platform::DeviceState state = port().testDevice();
    // A device whose last reset failed is reset again even when the port reports it ready.
    if (state == platform::DeviceState::Ready && !g_device.objectsRestored) {
      state = platform::DeviceState::ResetReady;
    }
    switch (state) {
      case platform::DeviceState::Lost: return true;
      case platform::DeviceState::ResetReady:
        // The back buffer keeps its format in windowed mode here: the off-screen target's format
        // does not follow the desktop's. This frame draws nothing either way.
        return resetDevice();
      case platform::DeviceState::Failed: return true;
      case platform::DeviceState::Ready:
        g_device.deviceLost = false;
        host::resumeSound();
        break;
    }
  }
  if (engineHooks().render) engineHooks().render();
  if (port().present() == platform::DeviceResult::DeviceLost) {
    host::pauseSound();
    g_device.deviceLost = true;
  }
  return true;
}

void GraphicsDevice::toggleFullScreen() {
  host::setActive(false);
  g_device.windowed = !g_device.windowed;
  platform::current().display().applyModeStyles(g_device.windowed);
  buildPresentParams();
  resetDevice();  // its result is ignored: a failed reset leaves the device lost
  if (g_device.windowed) host::setClientSize(SCREEN_WIDTH, SCREEN_HEIGHT, true);
  host::setActive(true);
}

bool GraphicsDevice::fallBackToWindowed() {
  if (g_device.windowed) return false;
  host::setActive(false);
  releaseDevice();
  g_device.windowed = true;
  buildPresentParams();
  if (!createDevice()) return false;
  host::setActive(true);
  return true;
}

void GraphicsDevice::clearTarget(std::uint32_t argb) {
  if (g_device.hasDevice) port().clear(argb);
}

}  // namespace vk
