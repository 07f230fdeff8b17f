// GraphicsDevice: the one rendering device, its device objects and its loss and reset protocol.
//
// Device-dependent objects follow one protocol through the six device hooks: created and restored
// after the device exists, invalidated and restored around each reset, invalidated and destroyed
// before the device goes. The back buffer is 1280x960 in both window and full-screen mode.
// Creating the device leaves the floating-point mode alone: on x86-64 all float arithmetic is SSE,
// single precision with round-to-nearest, which the game logic's bit-exactness relies on.
#pragma once

#include <cstdint>

#include "core/constants.h"  // SCREEN_WIDTH, SCREEN_HEIGHT: the back buffer in both modes
#include "platform/graphics_port.h"

namespace vk {

struct GraphicsDeviceState {
  bool hasDevice = false;
  bool pow2Textures = false;     // set after a creation when textures must be power-of-two sized
  bool waveEffect = false;       // the wave effect was created with the device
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

  // Start-up: checks the device hooks, creates the scene and the device, activates the game.
  // Shows its own box and returns false on failure.
  static bool initGraphics();
  static bool createDevice();
  static void releaseDevice();
  static void shutdownGraphics();
  // One frame: handles a lost device (nothing drawn while lost, a reset frame draws nothing),
  // calls the render hook and presents. False only when a reset failed.
  static bool renderFrame();
  static bool resetDevice();
  static void toggleFullScreen();
  static bool fallBackToWindowed();
  // Clears the back buffer to the packed colour and the depth buffer to 1.0.
  static void clearTarget(std::uint32_t argb);
};

}  // namespace vk
