// The main window and its event queue.
//
// Window-system events arrive as Event values; the shell's window procedure interprets them. Events
// the engine posts itself (close request, quit) go through the same queue, in order.
#pragma once

#include <string>

namespace vk::platform {

enum class EventType {
  None,
  Quit,           // ends the main loop; code = exit code
  CloseRequest,   // the program asked its own window to close (no question asked)
  CloseButton,    // the user asked the window manager to close the window
  Destroyed,      // the window has been destroyed
  Minimized,
  Maximized,
  Restored,
  FocusGained,
  FocusLost,
  Exposed,        // the window needs repainting
  Resized,        // width, height: the new client size
  KeyDown,        // a key went down (not a repeat); code = its set-1 scan code (Escape 0x01)
  KeyUp,          // a key was let go; code = its set-1 scan code
  Command,        // code = accelerator command (40001: Alt+Enter)
};

struct Event {
  EventType type = EventType::None;
  int code = 0;
  int width = 0;
  int height = 0;
};

inline constexpr int KEY_ESCAPE = 0x01;
inline constexpr int COMMAND_TOGGLE_FULL_SCREEN = 40001;

// A rectangle in desktop pixels.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The window decoration in pixels: sizing frame on each side, and the caption bar on top.
struct FrameMetrics {
  int frameWidth = 0;
  int frameHeight = 0;
  int captionHeight = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  // Creates the (hidden until shown) main window with a client area of width x height.
  virtual bool createWindow(int width, int height) = 0;
  // Destroys the window; a Destroyed event follows in the queue.
  virtual void destroyWindow() = 0;
  virtual bool hasWindow() const = 0;
  virtual void setCaption(const std::string& text) = 0;
  virtual std::string caption() const = 0;
  // Next event without waiting; false when the queue is empty.
  virtual bool pollEvent(Event& event) = 0;
  // Blocks until an event arrives. False only when waiting is impossible (headless, nothing left).
  virtual bool waitEvent(Event& event) = 0;
  // Appends an event of the engine's own (Quit, CloseRequest) to the queue.
  virtual void postEvent(const Event& event) = 0;

  // ---- Placement ----
  virtual FrameMetrics frameMetrics() const = 0;
  // The desktop's usable area (without task bars and panels) and its full bounds.
  virtual Rect workArea() const = 0;
  virtual Rect screenBounds() const = 0;
  // Resizes the client area; a Resized event for it may follow.
  virtual void setClientSize(int width, int height) = 0;
  // Moves the window so that the outer corner of its frame is at (x, y).
  virtual void moveFrameTo(int x, int y) = 0;
  virtual Rect clientRect() const = 0;  // client area, in desktop pixels
  virtual void showWindow() = 0;        // shows it without changing its stacking order
  // Windowed style: a resizable frame with a caption; otherwise no frame (full screen).
  virtual void applyModeStyles(bool windowed) = 0;
  // The user cannot size the client below this.
  virtual void setMinimumClientSize(int width, int height) = 0;
  virtual void setCursorVisible(bool visible) = 0;
};

}  // namespace vk::platform
