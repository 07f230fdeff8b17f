/*
 * Drives a WebGL 2 context on the canvas named by the selector through the shared GlDevice.
 * createDevice makes the context once and builds the GL objects in it, present finishes each frame
 * and tells the page about the first one, and releaseDevice tears down both the objects and the
 * context.
 */
#include "platform/web/web_graphics.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace vk::platform {

namespace {

EM_JS(void, vk_first_frame, (), { Module.vkHost.firstFrame(); });

}  // namespace

WebGraphics::~WebGraphics() { releaseDevice(); }

bool WebGraphics::lost() const {
  return context_ != 0 && emscripten_is_webgl_context_lost(context_) != 0;
}

// The context is made once and reused by later calls; if createObjects fails the context is
// destroyed too, so the next call starts afresh.
DeviceResult WebGraphics::createDevice(const DeviceParams& params) {
  if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0) return DeviceResult::InvalidCall;
  if (context_ == 0) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;      // the back buffer keeps no alpha
    attributes.depth = EM_FALSE;      // no depth buffer: see verticesAtDepthZero
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // pixels exactly as drawn, as on the desktop
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    if (context <= 0) return DeviceResult::NotAvailable;
    context_ = static_cast<int>(context);
  }
  // Made current first so the GL objects are created in this context.
  emscripten_webgl_make_context_current(context_);
  if (!createObjects(params)) {
    releaseDevice();
    return DeviceResult::OutOfVideoMemory;
  }
  return DeviceResult::Ok;
}

bool WebGraphics::releaseDevice() {
  if (context_ == 0) return true;
  // Made current so the objects are deleted from this context before it goes; a second call
  // returns at once because context_ is already 0.
  emscripten_webgl_make_context_current(context_);
  destroyObjects();
  emscripten_webgl_destroy_context(context_);
  context_ = 0;
  return true;
}

DeviceState WebGraphics::testDevice() { return lost() ? DeviceState::Lost : DeviceState::Ready; }

DeviceResult WebGraphics::resetDevice(const DeviceParams& params) {
  if (context_ == 0) return DeviceResult::InvalidCall;
  if (lost()) return DeviceResult::DeviceLost;
  // Only the back buffer size is compared: a size change is refused, and any other change is just
  // stored.
  if (params.backBufferWidth != this->params().backBufferWidth ||
      params.backBufferHeight != this->params().backBufferHeight) {
    return DeviceResult::InvalidCall;
  }
  // Full screen and vsync are the browser's: the display asks for full screen, and frames are
  // paced by requestAnimationFrame.
  setParams(params);
  return DeviceResult::Ok;
}

DeviceResult WebGraphics::present() {
  if (context_ == 0) return DeviceResult::InvalidCall;
  if (lost()) return DeviceResult::DeviceLost;
  presentFrame();
  afterPresent();
  // presented_ is never cleared, so the page hears of the first frame only once, even when the
  // device is released and created again.
  if (!presented_) {
    presented_ = true;
    vk_first_frame();
  }
  return DeviceResult::Ok;
}

void WebGraphics::drawableSize(int& width, int& height) const {
  // Zeroed first so a failed query reports 0x0.
  width = height = 0;
  emscripten_get_canvas_element_size(canvas_.c_str(), &width, &height);
}

}  // namespace vk::platform
