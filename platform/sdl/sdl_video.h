// The SDL main window with its event translation, and the OpenGL 3.3 core context that serves as
// the rendering device.
#pragma once

#include <deque>
#include <string>

#include "platform/display.h"
#include "platform/graphics_port.h"

struct SDL_Window;
union SDL_Event;

namespace vk::platform {

class SdlSystem;

class SdlVideo final : public Display, public GraphicsPort {
 public:
  explicit SdlVideo(SdlSystem& system) : system_(system) {}
  ~SdlVideo() override;

  SDL_Window* window() const { return window_; }

  // ---- Display ----
  bool createWindow(int width, int height) override;
  void destroyWindow() override;
  bool hasWindow() const override { return window_ != nullptr; }
  void setCaption(const std::string& text) override;
  std::string caption() const override { return caption_; }
  bool pollEvent(Event& event) override;
  bool waitEvent(Event& event) override;
  void postEvent(const Event& event) override { queue_.push_back(event); }

  // ---- GraphicsPort ----
  DeviceResult createDevice(const DeviceParams& params) override;
  void releaseDevice() override;
  bool hasDevice() const override { return context_ != nullptr; }
  // An OpenGL context is not lost the way a Direct3D 9 device is.
  DeviceState testDevice() override { return DeviceState::Ready; }
  DeviceResult resetDevice(const DeviceParams& params) override;
  void clear(std::uint32_t argb) override;
  DeviceResult present() override;
  // OpenGL 3.3 core samples textures of any size and always runs fragment programs.
  bool needsPowerOfTwoTextures() const override { return false; }
  bool hasPixelShaders() const override { return true; }

 private:
  bool translate(const SDL_Event& e, Event& out);
  void applyMode(const DeviceParams& params);
  void destroyWindowNow();

  SdlSystem& system_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  DeviceParams params_;
  std::string caption_;
  std::deque<Event> queue_;
};

}  // namespace vk::platform
