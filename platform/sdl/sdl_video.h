// The SDL main window with its event translation, and the OpenGL 3.3 core context that serves as
// the rendering device. The drawing itself is the shared OpenGL core (platform/gl/gl_device.h);
// this class owns the window, the context and the swap.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/display.h"
#include "platform/gl/gl_device.h"
#include "platform/graphics_port.h"

struct SDL_Window;
union SDL_Event;

namespace vk::platform {

class SdlSystem;

class SdlVideo final : public Display, public gl::GlDevice {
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
  FrameMetrics frameMetrics() const override;
  Rect workArea() const override;
  Rect screenBounds() const override;
  void setClientSize(int width, int height) override;
  void moveFrameTo(int x, int y) override;
  Rect clientRect() const override;
  void showWindow() override;
  void applyModeStyles(bool windowed) override;
  void setMinimumClientSize(int width, int height) override;
  void setCursorVisible(bool visible) override;

  // ---- GraphicsPort (the context; the drawing is GlDevice's) ----
  DeviceResult createDevice(const DeviceParams& params) override;
  bool releaseDevice() override;
  bool hasDevice() const override { return context_ != nullptr; }
  // An OpenGL context is not lost the way a Direct3D 9 device is.
  DeviceState testDevice() override { return DeviceState::Ready; }
  DeviceResult resetDevice(const DeviceParams& params) override;
  DeviceResult present() override;

 protected:
  void drawableSize(int& width, int& height) const override;

 private:
  bool translate(const SDL_Event& e, Event& out);
  void applyMode(const DeviceParams& params);
  void destroyWindowNow();

  SdlSystem& system_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::string caption_;
  std::deque<Event> queue_;
};

}  // namespace vk::platform
