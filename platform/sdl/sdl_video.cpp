/*
 * Runs the SDL main window and its OpenGL 3.3 core context. createWindow opens the display and
 * makes a hidden window, and createDevice later makes the context current, builds the shared GL
 * objects, applies windowed or desktop-fullscreen mode and only then shows the window. Events come
 * first from the local queue (posted events and the Destroyed notice), then from SDL, translated
 * into the engine's event types, with untranslated SDL events skipped. The window is also handed
 * to SdlSystem as the owner of message boxes and cleared there when it goes, and teardown always
 * releases the device before the window.
 */
#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include "platform/key_table.h"
#include "platform/sdl/sdl_display_open.h"
#include "platform/sdl/sdl_system.h"

namespace vk::platform {

// Uses destroyWindowNow, so no Destroyed event is queued while the object itself goes away.
SdlVideo::~SdlVideo() { destroyWindowNow(); }

bool SdlVideo::createWindow(int width, int height) {
  if (!openSdlDisplay()) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // no depth buffer: see verticesAtDepthZero
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  // Set even when creation failed, so the owner is then null rather than an old window.
  system_.setOwner(window_);
  return window_ != nullptr;
}

void SdlVideo::destroyWindowNow() {
  if (window_ == nullptr) return;
  // The device goes first because releaseDevice makes the context current on window_ before
  // deleting the GL objects.
  releaseDevice();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  system_.setOwner(nullptr);
}

void SdlVideo::destroyWindow() {
  if (window_ == nullptr) return;
  destroyWindowNow();
  // Only this path queues Destroyed; the next pollEvent or waitEvent returns it before any SDL
  // event.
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
  // Events that do not translate (key repeats, unmapped keys, other window events) are consumed
  // and dropped while looking for one that does.
  while (SDL_PollEvent(&e)) {
    if (translate(e, event)) return true;
  }
  return false;
}

bool SdlVideo::waitEvent(Event& event) {
  // Queued events are delivered at once, without blocking.
  if (!queue_.empty()) return pollEvent(event);
  SDL_Event e;
  // SDL_WaitEvent returns 0 only on error, which is the only way this returns false.
  while (SDL_WaitEvent(&e)) {
    if (translate(e, event)) return true;
  }
  return false;
}

bool SdlVideo::translate(const SDL_Event& e, Event& out) {
  // Cleared so that width, height or code from an earlier event never carry over.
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
      // Auto-repeat presses are dropped, so a held key gives one KeyDown.
      if (e.key.repeat != 0) return false;
      // Alt with either Enter key becomes the full-screen toggle command, and no KeyDown is sent
      // for it.
      if ((e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
           e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
          (e.key.keysym.mod & KMOD_ALT) != 0) {
        out.type = EventType::Command;
        out.code = COMMAND_TOGGLE_FULL_SCREEN;
        return true;
      }
      out.type = EventType::KeyDown;
      out.code = scanCodeForUsbCode(e.key.keysym.scancode);
      // Keys the table cannot map give 0 and are dropped.
      return out.code != 0;
    case SDL_KEYUP:
      out.type = EventType::KeyUp;
      out.code = scanCodeForUsbCode(e.key.keysym.scancode);
      return out.code != 0;
    default: return false;
  }
}

FrameMetrics SdlVideo::frameMetrics() const {
  FrameMetrics metrics;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window_ != nullptr && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    metrics.frameWidth = left;
    metrics.frameHeight = bottom;
    // The caption is the top border beyond the bottom one: top 30 and bottom 4 give frameHeight 4
    // and captionHeight 26.
    metrics.captionHeight = top > bottom ? top - bottom : 0;
  }
  return metrics;
}

Rect SdlVideo::workArea() const {
  SDL_Rect r{0, 0, 1280, 960};
  // A negative index, SDL's error value, falls back to display 0.
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  // When the usable area cannot be read, the whole screen's bounds are returned.
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &r) != 0) return screenBounds();
  return Rect{r.x, r.y, r.w, r.h};
}

Rect SdlVideo::screenBounds() const {
  SDL_Rect r{0, 0, 1280, 960};
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  // The result is not checked; r starts as 1280 by 960 at the origin.
  SDL_GetDisplayBounds(display < 0 ? 0 : display, &r);
  return Rect{r.x, r.y, r.w, r.h};
}

void SdlVideo::setClientSize(int width, int height) {
  if (window_ != nullptr) SDL_SetWindowSize(window_, width, height);
}

void SdlVideo::moveFrameTo(int x, int y) {
  if (window_ == nullptr) return;
  // SDL places the client area; the frame's corner is that much further up and left.
  const FrameMetrics m = frameMetrics();
  // With the frame wanted at (100, 50), frameWidth 4, frameHeight 4 and captionHeight 26, the
  // client area goes to (104, 80).
  SDL_SetWindowPosition(window_, x + m.frameWidth, y + m.frameHeight + m.captionHeight);
}

Rect SdlVideo::clientRect() const {
  Rect r;
  if (window_ == nullptr) return r;
  // The client area's position and size; an empty Rect when there is no window.
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.width, &r.height);
  return r;
}

void SdlVideo::showWindow() {
  if (window_ != nullptr) SDL_ShowWindow(window_);
}

void SdlVideo::applyModeStyles(bool windowed) {
  if (window_ == nullptr) return;
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;  // the mode switch owns it
  // Windowed gets a border and a resize handle; otherwise borderless and fixed size.
  SDL_SetWindowBordered(window_, windowed ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(window_, windowed ? SDL_TRUE : SDL_FALSE);
}

void SdlVideo::setMinimumClientSize(int width, int height) {
  if (window_ != nullptr) SDL_SetWindowMinimumSize(window_, width, height);
}

void SdlVideo::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

DeviceResult SdlVideo::createDevice(const DeviceParams& params) {
  if (window_ == nullptr) return DeviceResult::InvalidCall;
  if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0) return DeviceResult::InvalidCall;
  // A context that already exists is reused; otherwise it is created here.
  if (context_ == nullptr) {
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return DeviceResult::NotAvailable;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if (!createObjects(params)) {
    // On any failure the objects and the context are released, and the failure is reported as
    // OutOfVideoMemory whatever its cause.
    releaseDevice();
    return DeviceResult::OutOfVideoMemory;
  }
  // vsync is asked for; where the driver refuses (Xvfb), ticks are timed by the counter anyway.
  SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  applyMode(params);
  // The window was created hidden, so it appears only once a device exists.
  SDL_ShowWindow(window_);
  return DeviceResult::Ok;
}

bool SdlVideo::releaseDevice() {
  if (context_ == nullptr) return true;
  // The GL objects must be deleted with this context current.
  SDL_GL_MakeCurrent(window_, context_);
  destroyObjects();
  // Deleting the context frees whatever a resource may still hold: nothing can stay referenced.
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  return true;
}

DeviceResult SdlVideo::resetDevice(const DeviceParams& params) {
  if (context_ == nullptr) return DeviceResult::InvalidCall;
  // Reset may change vsync and mode, but a back-buffer size different from the stored parameters
  // is refused.
  if (params.backBufferWidth != this->params().backBufferWidth ||
      params.backBufferHeight != this->params().backBufferHeight) {
    return DeviceResult::InvalidCall;
  }
  SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  applyMode(params);
  // The new parameters are stored only after the mode has been applied.
  setParams(params);
  return DeviceResult::Ok;
}

void SdlVideo::applyMode(const DeviceParams& params) {
  if (params.windowed) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowResizable(window_, SDL_TRUE);
  } else {
    // Desktop full screen covers the display at its current resolution instead of switching video
    // mode.
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

void SdlVideo::drawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &width, &height);
}

DeviceResult SdlVideo::present() {
  if (context_ == nullptr) return DeviceResult::InvalidCall;
  // The frame is drawn into the back buffer before the swap, and afterPresent runs only after it.
  presentFrame();
  SDL_GL_SwapWindow(window_);
  afterPresent();
  return DeviceResult::Ok;
}

}  // namespace vk::platform
