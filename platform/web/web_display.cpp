#include "platform/web/web_display.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/dom_key_codes.h"
#include "platform/web/web_input.h"
#include "platform/web/web_system.h"

namespace vk::platform {

namespace {

EM_JS(void, vk_canvas_show, (int visible), {
  var canvas = Module.canvas || document.getElementById('canvas');
  if (canvas) canvas.style.visibility = visible ? 'visible' : 'hidden';
});
EM_JS(void, vk_canvas_cursor, (int visible), {
  var canvas = Module.canvas || document.getElementById('canvas');
  if (canvas) canvas.style.cursor = visible ? 'default' : 'none';
});
EM_JS(int, vk_overlay_open, (), { return Module.vkHost.overlayOpen() ? 1 : 0; });

// Keys the browser keeps for itself even while the game runs (reload, full screen, developer
// tools) and anything pressed with Ctrl or Meta (the browser's shortcuts).
bool browserKey(const EmscriptenKeyboardEvent& e) {
  return e.ctrlKey || e.metaKey || std::strcmp(e.code, "F5") == 0 ||
         std::strcmp(e.code, "F11") == 0 || std::strcmp(e.code, "F12") == 0;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto* display = static_cast<WebDisplay*>(user);
  display->keyEvent(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0, e->altKey != 0);
  // While an overlay is open its controls take the keys' usual meanings; otherwise the game owns
  // them (no scrolling on arrows, no leaving the page on Backspace).
  return !browserKey(*e) && vk_overlay_open() == 0;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* user) {
  static_cast<WebDisplay*>(user)->focusEvent(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebDisplay*>(user)->visibilityEvent(e->hidden != 0);
  return EM_FALSE;
}

EM_BOOL onFullScreen(int, const EmscriptenFullscreenChangeEvent* e, void* user) {
  static_cast<WebDisplay*>(user)->fullScreenEvent(e->isFullscreen != 0);
  return EM_FALSE;
}

}  // namespace

WebDisplay::WebDisplay(WebSystem& system, WebInput& input) : system_(system), input_(input) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKey);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onFocus);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &onVisibility);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                           &onFullScreen);
}

WebDisplay::~WebDisplay() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                           nullptr);
}

bool WebDisplay::createWindow(int width, int height) {
  width_ = width;
  height_ = height;
  // The drawing buffer is the back buffer; the page's style does the scaling.
  if (emscripten_set_canvas_element_size(kCanvas, width, height) != EMSCRIPTEN_RESULT_SUCCESS) {
    return false;
  }
  window_ = true;
  return true;
}

void WebDisplay::destroyWindow() {
  if (!window_) return;
  window_ = false;
  vk_canvas_show(0);
  queue_.push_back(Event{EventType::Destroyed});
}

void WebDisplay::setCaption(const std::string& text) {
  caption_ = text;
  emscripten_set_window_title(text.c_str());
}

bool WebDisplay::pollEvent(Event& event) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

void WebDisplay::showWindow() { vk_canvas_show(1); }

void WebDisplay::applyModeStyles(bool windowed) {
  wantFullScreen_ = !windowed;
  EmscriptenFullscreenChangeEvent status;
  const bool full = emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
                    status.isFullscreen;
  if (windowed) {
    if (full) emscripten_exit_fullscreen();
    return;
  }
  if (full) return;
  EmscriptenFullscreenStrategy strategy{};
  strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_ASPECT;
  strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
  strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
  // Deferred: outside a user's input the browser refuses, so it is made at the next key event
  // (the release of Enter after Alt+Enter).
  emscripten_request_fullscreen_strategy(kCanvas, EM_TRUE, &strategy);
}

void WebDisplay::fullScreenEvent(bool fullScreen) {
  // The player left full screen with the browser's own key: the game follows, as after Alt+Enter.
  if (!fullScreen && wantFullScreen_ && window_) {
    wantFullScreen_ = false;
    queue_.push_back({EventType::Command, COMMAND_TOGGLE_FULL_SCREEN});
  }
}

void WebDisplay::setCursorVisible(bool visible) { vk_canvas_cursor(visible ? 1 : 0); }

void WebDisplay::keyEvent(const char* code, bool down, bool repeat, bool alt) {
  const int scanCode = scanCodeForDomCode(code);
  input_.setKey(scanCode, down);
  if (repeat || !window_) return;
  if (down && alt && (std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0)) {
    queue_.push_back({EventType::Command, COMMAND_TOGGLE_FULL_SCREEN});
  } else if (scanCode != 0) {
    queue_.push_back({down ? EventType::KeyDown : EventType::KeyUp, scanCode});
  }
}

void WebDisplay::focusEvent(bool gained) {
  // Keys released while the page had no focus never report their release.
  if (!gained) input_.releaseAllKeys();
  if (window_) queue_.push_back({gained ? EventType::FocusGained : EventType::FocusLost});
}

void WebDisplay::visibilityEvent(bool hidden) {
  if (hidden) {
    input_.releaseAllKeys();
    system_.persist();
  }
  system_.setPageHidden(hidden);
  if (window_) queue_.push_back({hidden ? EventType::Minimized : EventType::Restored});
}

}  // namespace vk::platform
