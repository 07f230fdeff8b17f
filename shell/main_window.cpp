#include "shell/main_window.h"

#include "platform/platform.h"
#include "platform/system.h"
#include "render/graphics_device.h"
#include "shell/engine_hooks.h"
#include "shell/main_loop.h"

namespace vk {

namespace {

MainWindowState g_window;

bool fullScreen() { return !GraphicsDevice::state().windowed; }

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
  return platform::current().display().createWindow(1280, 960);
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
    default:
      break;
  }
}

}  // namespace vk
