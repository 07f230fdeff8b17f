#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "platform/sdl/sdl_system.h"

namespace vk::platform {

SdlVideo::~SdlVideo() { destroyWindowNow(); }

bool SdlVideo::createWindow(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  system_.setOwner(window_);
  return window_ != nullptr;
}

void SdlVideo::destroyWindowNow() {
  if (window_ == nullptr) return;
  releaseDevice();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  system_.setOwner(nullptr);
}

void SdlVideo::destroyWindow() {
  if (window_ == nullptr) return;
  destroyWindowNow();
  queue_.push_back(Event{EventType::Destroyed});
}

void SdlVideo::setCaption(const std::string& text) {
  caption_ = text;
  if (window_ != nullptr) SDL_SetWindowTitle(window_, text.c_str());
}

bool SdlVideo::pollEvent(Event& event) {
  if (!queue_.empty()) {
    event = queue_.front();
    queue_.pop_front();
    return true;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (translate(e, event)) return true;
  }
  return false;
}

bool SdlVideo::waitEvent(Event& event) {
  if (!queue_.empty()) return pollEvent(event);
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (translate(e, event)) return true;
  }
  return false;
}

bool SdlVideo::translate(const SDL_Event& e, Event& out) {
  out = Event{};
  switch (e.type) {
    case SDL_QUIT:  // a signal such as Ctrl+C: close without asking
      out.type = EventType::CloseRequest;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out.type = EventType::CloseButton; return true;
        case SDL_WINDOWEVENT_MINIMIZED: out.type = EventType::Minimized; return true;
        case SDL_WINDOWEVENT_MAXIMIZED: out.type = EventType::Maximized; return true;
        case SDL_WINDOWEVENT_RESTORED: out.type = EventType::Restored; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = EventType::FocusLost; return true;
        case SDL_WINDOWEVENT_EXPOSED: out.type = EventType::Exposed; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.type = EventType::Resized;
          out.width = e.window.data1;
          out.height = e.window.data2;
          return true;
        default: return false;
      }
    case SDL_KEYDOWN:
      if (e.key.repeat != 0) return false;
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
        out.type = EventType::KeyDown;
        out.code = KEY_ESCAPE;
        return true;
      }
      if ((e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
           e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
          (e.key.keysym.mod & KMOD_ALT) != 0) {
        out.type = EventType::Command;
        out.code = COMMAND_TOGGLE_FULL_SCREEN;
        return true;
      }
      return false;
    default: return false;
  }
}

DeviceResult SdlVideo::createDevice(const DeviceParams& params) {
  if (window_ == nullptr) return DeviceResult::InvalidCall;
  if (context_ == nullptr) {
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return DeviceResult::NotAvailable;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // vsync is asked for; where the driver refuses (Xvfb), ticks are timed by the counter anyway.
  if (params.vsync) SDL_GL_SetSwapInterval(1);
  applyMode(params);
  params_ = params;
  SDL_ShowWindow(window_);
  return DeviceResult::Ok;
}

void SdlVideo::releaseDevice() {
  if (context_ == nullptr) return;
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
}

DeviceResult SdlVideo::resetDevice(const DeviceParams& params) {
  if (context_ == nullptr) return DeviceResult::InvalidCall;
  applyMode(params);
  params_ = params;
  return DeviceResult::Ok;
}

void SdlVideo::applyMode(const DeviceParams& params) {
  SDL_SetWindowFullscreen(window_, params.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (params.windowed) SDL_SetWindowSize(window_, params.backBufferWidth, params.backBufferHeight);
}

void SdlVideo::clear(std::uint32_t argb) {
  if (context_ == nullptr) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  glViewport(0, 0, w, h);
  glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
               static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(argb & 0xFF) / 255.0f,
               static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

DeviceResult SdlVideo::present() {
  if (context_ == nullptr) return DeviceResult::InvalidCall;
  SDL_GL_SwapWindow(window_);
  return DeviceResult::Ok;
}

}  // namespace vk::platform
