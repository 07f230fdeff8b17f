// The SDL backend with an OpenGL ES 3.0 context drawing through the ES copy of the drawing core
// (this file is compiled with VK_GL_ES_BUILD into platform_gles). Everything but the graphics port
// is the SDL backend's own; the context is made on its main window.
#include <SDL.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/gl/gl_device.h"
#include "platform/sdl/sdl_platform.h"

namespace vk::platform {

namespace {

// GL device whose ES 3.0 context is made on the SDL backend's main window. The window is borrowed
// and never destroyed here; the context is kept across createDevice calls until releaseDevice.
class SdlGlesGraphics final : public gl::GlDevice {
 public:
  explicit SdlGlesGraphics(Platform& sdl) : sdl_(sdl) {}
  ~SdlGlesGraphics() override { releaseDevice(); }

  // Fails as InvalidCall before the main window exists or when the back buffer has no area, for
  // example 0 by 600. A context already made is reused, so a second call only rebuilds the drawing
  // objects.
  DeviceResult createDevice(const DeviceParams& params) override {
    SDL_Window* window = sdlMainWindow(sdl_);
    if (window == nullptr) return DeviceResult::InvalidCall;
    if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0) {
      return DeviceResult::InvalidCall;
    }
    if (context_ == nullptr) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
      context_ = SDL_GL_CreateContext(window);
      // Contexts made later in the process (the dialogs') are desktop ones again.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      // The major version set above is already 3, so only the profile and the minor version need
      // restoring to ask for 3.3 core.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      // The attributes are restored before this check, so a failed ES request also leaves later
      // contexts on desktop settings.
      if (context_ == nullptr) return DeviceResult::NotAvailable;
      window_ = window;
    }
    // Made current on every call, since another context, such as a dialog's, may be current by
    // now.
    SDL_GL_MakeCurrent(window_, context_);
    if (!createObjects(params)) {
      // This drops the context as well, so the next createDevice starts from a fresh one.
      releaseDevice();
      return DeviceResult::OutOfVideoMemory;
    }
    // The window is shown only once a working device is on it.
    SDL_ShowWindow(window_);
    return DeviceResult::Ok;
  }

  bool releaseDevice() override {
    if (context_ == nullptr) return true;
    // The context must be current for destroyObjects to delete its GL objects.
    SDL_GL_MakeCurrent(window_, context_);
    destroyObjects();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    window_ = nullptr;
    return true;
  }

  bool hasDevice() const override { return context_ != nullptr; }
  // This context reports no device loss, so it always reads as Ready.
  DeviceState testDevice() override { return DeviceState::Ready; }

  DeviceResult resetDevice(const DeviceParams& params) override {
    if (context_ == nullptr) return DeviceResult::InvalidCall;
    // The back buffer size is fixed at createDevice: an 800 by 600 device reset to 1024 by 768
    // gets InvalidCall. Same-size resets only store the new parameters.
    if (params.backBufferWidth != this->params().backBufferWidth ||
        params.backBufferHeight != this->params().backBufferHeight) {
      return DeviceResult::InvalidCall;
    }
    setParams(params);
    return DeviceResult::Ok;
  }

  DeviceResult present() override {
    if (context_ == nullptr) return DeviceResult::InvalidCall;
    presentFrame();
    SDL_GL_SwapWindow(window_);
    afterPresent();
    return DeviceResult::Ok;
  }

 protected:
  // Zero by zero while there is no context; afterwards the window's drawable size in pixels.
  void drawableSize(int& width, int& height) const override {
    width = height = 0;
    if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &width, &height);
  }

 private:
  Platform& sdl_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// Wraps a full SDL backend and forwards every port to it except graphics, which becomes the ES
// device on the wrapped backend's window.
class SdlGlesPlatform final : public Platform {
 public:
  // graphics_ is declared after sdl_, so *sdl_ already exists when graphics_ is built from it.
  explicit SdlGlesPlatform(std::unique_ptr<Platform> sdl)
      : sdl_(std::move(sdl)), graphics_(*sdl_) {}
  // The ES context goes before the window it was made on.
  ~SdlGlesPlatform() override { graphics_.releaseDevice(); }

  const char* name() const override { return "sdl-gles"; }
  System& system() override { return sdl_->system(); }
  Display& display() override { return sdl_->display(); }
  GraphicsPort& graphics() override { return graphics_; }
  AudioPort& audio() override { return sdl_->audio(); }
  InputPort& input() override { return sdl_->input(); }
  DialogPort& dialogs() override { return sdl_->dialogs(); }

 private:
  std::unique_ptr<Platform> sdl_;
  SdlGlesGraphics graphics_;
};

}  // namespace

// Fails, with the SDL backend's reason, exactly when createSdlPlatform fails.
std::unique_ptr<Platform> createSdlGlesPlatform(std::string& error) {
  std::unique_ptr<Platform> sdl = createSdlPlatform(error);
  if (!sdl) return nullptr;
  return std::make_unique<SdlGlesPlatform>(std::move(sdl));
}

}  // namespace vk::platform
