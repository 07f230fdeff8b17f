// The browser page as the main window: the canvas is the client area (its drawing buffer is the
// 1280x960 back buffer; the page's style scales it to the browser window at 4:3), the document's
// title is the caption, and the page's events become the window's events:
//   key down / up (window)   the keyboard state (WebInput), Escape, Alt+Enter (command 40001)
//   blur / focus (window)    FocusLost / FocusGained (all keys released on blur)
//   page hidden / shown      Minimized / Restored (the game pauses), and settings written out
// Full screen is the canvas in the browser's full-screen mode, scaled at 4:3; browsers allow it
// only in answer to a user's input, so a request is carried out at the next key event. Leaving
// the browser's full-screen mode by the browser's own means switches the game to window mode.
#pragma once

#include <deque>
#include <string>

#include "platform/display.h"

namespace vk::platform {

class WebInput;
class WebSystem;

class WebDisplay final : public Display {
 public:
  static constexpr const char* kCanvas = "#canvas";

  // Listens to the page's events from the start: the settings dialogs come before the main window
  // and read the keyboard too.
  WebDisplay(WebSystem& system, WebInput& input);
  ~WebDisplay() override;

  bool createWindow(int width, int height) override;
  void destroyWindow() override;
  bool hasWindow() const override { return window_; }
  void setCaption(const std::string& text) override;
  std::string caption() const override { return caption_; }
  bool pollEvent(Event& event) override;
  // The browser cannot be waited for here: false when nothing is queued (the loop driver then
  // yields to the browser).
  bool waitEvent(Event& event) override { return pollEvent(event); }
  void postEvent(const Event& event) override { queue_.push_back(event); }

  // No frame: the canvas is all there is. The "desktop" is the canvas's own size.
  FrameMetrics frameMetrics() const override { return {}; }
  Rect workArea() const override { return {0, 0, width_, height_}; }
  Rect screenBounds() const override { return {0, 0, width_, height_}; }
  void setClientSize(int, int) override {}
  void moveFrameTo(int, int) override {}
  Rect clientRect() const override { return {0, 0, width_, height_}; }
  void showWindow() override;
  void applyModeStyles(bool windowed) override;
  void setMinimumClientSize(int, int) override {}
  void setCursorVisible(bool visible) override;

  // Called from the page's event callbacks.
  void keyEvent(const char* code, bool down, bool repeat, bool alt);
  void focusEvent(bool gained);
  void visibilityEvent(bool hidden);
  void fullScreenEvent(bool fullScreen);

 private:
  WebSystem& system_;
  WebInput& input_;
  bool window_ = false;
  bool wantFullScreen_ = false;  // the game is in full-screen mode
  int width_ = 1280;
  int height_ = 960;
  std::string caption_;
  std::deque<Event> queue_;
};

}  // namespace vk::platform
