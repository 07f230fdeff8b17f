// The rendering device: one context drawing into a 1280x960 back buffer, presented to the window.
//
// The engine's device lifecycle (loss, reset, re-creation of device objects) runs on top of the
// states this port reports, so it can be exercised without a GPU through the headless backend.
#pragma once

#include <cstdint>

namespace vk::platform {

enum class DeviceResult {
  Ok,
  OutOfVideoMemory,
  DeviceLost,
  NotAvailable,
  InvalidCall,
  Unknown,
};

// What testing the device before drawing reports.
enum class DeviceState {
  Ready,         // draw normally
  Lost,          // still lost: draw nothing
  ResetReady,    // lost, but a reset can be tried now
  Failed,        // any other failure
};

struct DeviceParams {
  int backBufferWidth = 1280;
  int backBufferHeight = 960;
  bool windowed = true;
  bool vsync = true;
};

class GraphicsPort {
 public:
  virtual ~GraphicsPort() = default;
  virtual DeviceResult createDevice(const DeviceParams& params) = 0;
  virtual void releaseDevice() = 0;
  virtual bool hasDevice() const = 0;
  virtual DeviceState testDevice() = 0;
  virtual DeviceResult resetDevice(const DeviceParams& params) = 0;
  // Clears colour (packed 0xAARRGGBB) and depth (1.0).
  virtual void clear(std::uint32_t argb) = 0;
  // Shows the back buffer; DeviceLost when the device was lost while presenting.
  virtual DeviceResult present() = 0;
  // Textures must have power-of-two sizes.
  virtual bool needsPowerOfTwoTextures() const = 0;
  // Pixel programs are available (the wave effect needs them).
  virtual bool hasPixelShaders() const = 0;
};

}  // namespace vk::platform
