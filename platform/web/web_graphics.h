// The rendering device on the web: a WebGL 2 context on the page's canvas, drawn through the shared
// OpenGL core (platform/gl/gl_device.h) in its OpenGL ES 3.00 dialect.
//
// The display (web_display) owns the canvas, its size and its CSS scaling; this class only draws
// into it. While the canvas's drawing buffer is 1280x960 frames go straight into it, otherwise
// through the off-screen target, letterboxed. The browser shows a frame when the main loop's
// callback returns: present() only finishes the frame; the first one also tells the page (its
// loading display gives way to the game). Depends on emscripten/html5.h.
#pragma once

#include <string>
#include <utility>

#include "platform/gl/gl_device.h"

namespace vk::platform {

class WebGraphics final : public gl::GlDevice {
 public:
  // canvasSelector: the CSS selector of the page's canvas, such as "#canvas".
  explicit WebGraphics(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {}
  ~WebGraphics() override;

  DeviceResult createDevice(const DeviceParams& params) override;
  bool releaseDevice() override;
  bool hasDevice() const override { return context_ != 0; }
  // Lost while the browser has taken the context away. A restored context would have lost every
  // object and texel, so the device stays lost until the page is reloaded.
  DeviceState testDevice() override;
  DeviceResult resetDevice(const DeviceParams& params) override;
  DeviceResult present() override;

 protected:
  void drawableSize(int& width, int& height) const override;

 private:
  bool lost() const;

  std::string canvas_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  bool presented_ = false;
};

}  // namespace vk::platform
