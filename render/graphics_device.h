// GraphicsDevice: the one rendering device, its device objects and its loss and reset protocol.
//
// Device-dependent objects follow one protocol through the six device hooks: created and restored
// after the device exists, invalidated and restored around each reset, invalidated and destroyed
// before the device goes. The back buffer is 1280x960 in both window and full-screen mode.
#pragma once

#include <cstdint>

#include "platform/graphics_port.h"

namespace vk {

struct GraphicsDeviceState {
  bool hasDevice = false;
  bool pow2Textures = false;     // set after a creation when textures must be power-of-two sized
  bool waveEffect = false;       // the device can run the wave effect
  bool objectsCreated = false;
  bool objectsRestored = false;
  bool deviceLost = true;        // the first frame tests the device and resumes the sound
  bool windowed = true;
  platform::DeviceParams params;
};

class GraphicsDevice {
 public:
  static GraphicsDeviceState& state();
  static void resetState();  // back to the state at program start

  static bool initGraphics();
  static bool createDevice();
  static void releaseDevice();
  static void shutdownGraphics();
  static bool renderFrame();
  static bool resetDevice();
  static void toggleFullScreen();
  static bool fallBackToWindowed();
  // Clears the back buffer to the packed colour and the depth buffer to 1.0.
  static void clearTarget(std::uint32_t argb);
};

}  // namespace vk
