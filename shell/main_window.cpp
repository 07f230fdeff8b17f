#include "shell/main_window.h"

#include "platform/platform.h"
#include "platform/system.h"
#include "render/graphics_device.h"
#include "core/engine_hooks.h"
#include "shell/main_loop.h"
#include "shell/window_sizing.h"

namespace vk {

namespace {

MainWindowState g_window;

bool fullScreen() { return !GraphicsDevice::state().windowed; }

platform::Display& display() { return platform::current().display(); }

// Integer division rounding towards minus infinity.
int floorHalf(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// The window system reports only the new client size, not the dragged edge: a change in width
// alone is taken as the right edge, in height alone as the bottom edge, in both as the
// bottom-right corner. The rule's own correction comes back as a resize to the size already
// recorded, which changes nothing.
void applySizingOnResize(int width, int height) {
  const int oldWidth = g_window.clientWidth;
  const int oldHeight = g_window.clientHeight;
  g_window.clientWidth = width;
  g_window.clientHeight = height;
  if (fullScreen() || g_window.minimised || g_window.maximised) return;
  if (width <= 0 || height <= 0 || (width == oldWidth && height == oldHeight)) return;
  // A client that already is 4:3 (a restore, the rule's own result) is left alone: the corner
  // form of the rule fits the outer rectangle and would otherwise grow it by the frame each time.
  if (width * 3 == height * 4) return;
  SizingEdge edge = SizingEdge::BottomRight;
  if (height == oldHeight) edge = SizingEdge::Right;
  if (width == oldWidth) edge = SizingEdge::Bottom;
  const platform::FrameMetrics m = display().frameMetrics();
  platform::Rect client = display().clientRect();
  client.width = width;
  client.height = height;
  const WindowRect sized = applySizingRule(outerRectFor(client, m), edge, m);
  int newWidth = 0;
  int newHeight = 0;
  clientSizeOf(sized, m, newWidth, newHeight);
  if (newWidth == width && newHeight == height) return;
  if (newWidth < MIN_CLIENT_WIDTH || newHeight < MIN_CLIENT_HEIGHT) {
    newWidth = MIN_CLIENT_WIDTH;
    newHeight = MIN_CLIENT_HEIGHT;
  }
  g_window.clientWidth = newWidth;
  g_window.clientHeight = newHeight;
  display().setClientSize(newWidth, newHeight);
}

// The cursor is removed while the game runs in full screen.
void updateCursor() { display().setCursorVisible(!(loopState().active && fullScreen())); }

void paint() {
  if (!engineHooks().render) return;  // nothing to draw with: the window stays black
  const GraphicsDeviceState& device = GraphicsDevice::state();
  if (!device.windowed || !device.objectsCreated || !device.objectsRestored) return;
  if (GraphicsDevice::renderFrame()) return;
  platform::MessageBoxRequest box;
  box.caption = "Render Error!";
  box.text = "Failed to render the frame! The program will terminate.";
  box.icon = platform::BoxIcon::Error;
  box.ownedByMainWindow = true;
  platform::current().system().showMessageBox(box);
  requestClose();
}

void close() {
  GraphicsDevice::releaseDevice();
  GraphicsDevice::shutdownGraphics();
  if (engineHooks().destroyScene) engineHooks().destroyScene();
  platform::current().display().destroyWindow();
}

}  // namespace

MainWindowState& mainWindowState() { return g_window; }

bool createMainWindow() {
  g_window = MainWindowState{};
  if (!display().createWindow(SCREEN_WIDTH, SCREEN_HEIGHT)) return false;
  g_window.clientWidth = SCREEN_WIDTH;
  g_window.clientHeight = SCREEN_HEIGHT;
  display().setMinimumClientSize(MIN_CLIENT_WIDTH, MIN_CLIENT_HEIGHT);
  return true;
}

void setClientSize(int width, int height, bool centre) {
  platform::Display& d = display();
  const platform::FrameMetrics m = d.frameMetrics();
  const int cx = width + 2 * m.frameWidth;
  const int cy = height + 2 * m.frameHeight + m.captionHeight;
  const platform::Rect area = d.workArea();
  const int shrunkW = area.width - 2 * m.frameWidth;
  const int shrunkH = area.height - (2 * m.frameHeight + m.captionHeight);
  if (shrunkW < cx || shrunkH < cy) {
    const WindowRect fitted =
        applySizingRule({area.x, area.y, area.x + shrunkW, area.y + shrunkH},
                        SizingEdge::BottomRight, m);
    int clientW = 0;
    int clientH = 0;
    clientSizeOf(fitted, m, clientW, clientH);
    g_window.clientWidth = clientW;
    g_window.clientHeight = clientH;
    d.setClientSize(clientW, clientH);
    d.moveFrameTo(fitted.left, fitted.top);
    d.showWindow();
    return;
  }
  g_window.clientWidth = width;
  g_window.clientHeight = height;
  d.setClientSize(width, height);
  if (centre) {
    const platform::Rect screen = d.screenBounds();
    d.moveFrameTo(screen.x + floorHalf(screen.width - cx), screen.y + floorHalf(screen.height - cy));
  }
  d.showWindow();
}

void requestClose() { platform::current().display().postEvent({platform::EventType::CloseRequest}); }

void runQuitDialog() {
  const bool wasWindowed = GraphicsDevice::state().windowed;
  if (!wasWindowed) GraphicsDevice::fallBackToWindowed();
  setActive(false);
  platform::MessageBoxRequest box;
  box.caption = "Quit Game";
  box.text = "Do you want to quit the game?";
  box.icon = platform::BoxIcon::Question;
  box.buttons = platform::BoxButtons::YesNo;
  box.defaultAnswer = platform::BoxAnswer::No;
  box.ownedByMainWindow = true;
  box.topmost = true;
  if (platform::current().system().showMessageBox(box) == platform::BoxAnswer::Yes) {
    requestClose();
    return;
  }
  setActive(true);
  if (!wasWindowed) GraphicsDevice::toggleFullScreen();
}

void handleWindowEvent(const platform::Event& event) {
  using platform::EventType;
  switch (event.type) {
    case EventType::Command:
      if (event.code == platform::COMMAND_TOGGLE_FULL_SCREEN) GraphicsDevice::toggleFullScreen();
      break;
    case EventType::Destroyed:
      platform::current().display().postEvent({EventType::Quit, 0});
      break;
    case EventType::Minimized:
      if (fullScreen()) display().setCursorVisible(true);  // releases the cursor
      setActive(false);
      g_window.minimised = true;
      g_window.maximised = false;
      break;
    case EventType::Maximized:
      if (g_window.minimised) {
        setActive(true);
        g_window.minimised = false;
      }
      g_window.maximised = true;
      break;
    case EventType::Restored:
      if (g_window.maximised) {
        g_window.maximised = false;
      } else if (g_window.minimised) {
        setActive(true);
        g_window.minimised = false;
      }
      break;
    case EventType::FocusGained:
    case EventType::FocusLost:
      // Only a full-screen game pauses when another program takes the focus.
      if (fullScreen() && !g_window.minimised) setActive(event.type == EventType::FocusGained);
      break;
    case EventType::Exposed:
      paint();
      break;
    case EventType::CloseRequest:
      close();
      break;
    case EventType::CloseButton:
      // The window manager's close button cannot be disabled here, so it asks like Escape does.
      runQuitDialog();
      break;
    case EventType::KeyDown:
      if (event.code == platform::KEY_ESCAPE) runQuitDialog();
      break;
    case EventType::Resized:
      applySizingOnResize(event.width, event.height);
      break;
    default:
      break;
  }
  if (display().hasWindow()) updateCursor();
}

}  // namespace vk
