// Test fixture: the real SDL + OpenGL path on SDL's off-screen driver (Mesa, no X server), with the
// main window and device created through the engine and the drawing system serving the device
// hooks. readBack() copies the back buffer into pixels_ (0xAARRGGBB, rows top first). With gles_
// set the device is the web build's drawing core on an OpenGL ES 3.0 context instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/constants.h"
#include "platform/display.h"
#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "core/engine_hooks.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"

namespace vk::testing_support {

class OffscreenGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    backend_ = gles_ ? platform::createSdlGlesPlatform(error) : platform::createSdlPlatform(error);
    ASSERT_TRUE(backend_) << error;
    platform::install(backend_.get());
    resetLoopState();
    GraphicsDevice::resetState();
    engineHooks() = EngineHooks{};
    DrawSystem::installDeviceHooks();
    ASSERT_TRUE(createMainWindow());
    ASSERT_TRUE(GraphicsDevice::initGraphics()) << "no OpenGL 3.3 through the off-screen driver";
    pixels_.assign(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0u);
  }

  void TearDown() override {
    if (!backend_) return;
    GraphicsDevice::releaseDevice();
    DrawSystem::destroyScene();
    DrawSystem::clearQueue();
    platform::current().display().destroyWindow();
    engineHooks() = EngineHooks{};
    platform::install(nullptr);
    backend_.reset();
    platform::shutdownSdl();
  }

  void readBack() { ASSERT_TRUE(platform::current().graphics().readBackBuffer(pixels_.data())); }

  // Draw through the web build's OpenGL ES 3.0 dialect instead of desktop OpenGL (set before SetUp).
  bool gles_ = false;
  std::unique_ptr<platform::Platform> backend_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace vk::testing_support
