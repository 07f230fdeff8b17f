// The main window: its creation, and the window procedure that turns window events into the
// activation switch, the quit question, the full-screen toggle and the close sequence.
#pragma once

#include "platform/display.h"

namespace vk {

inline constexpr int MIN_CLIENT_WIDTH = 320;
inline constexpr int MIN_CLIENT_HEIGHT = 240;

struct MainWindowState {
  bool minimised = false;
  bool maximised = false;
  int clientWidth = 0;   // the last client size seen, to tell which edge a resize moved
  int clientHeight = 0;
};

MainWindowState& mainWindowState();

// Creates the 1280x960 main window. False when the window system refuses.
bool createMainWindow();
// Sizes the window for a width x height client, fitted (4:3) into the desktop's work area when
// it does not fit, otherwise centred on the screen when centre is set; shows the window.
void setClientSize(int width, int height, bool centre);
// The window procedure.
void handleWindowEvent(const platform::Event& event);
// Asks the main window to close (the program's own request: no question).
void requestClose();
// Escape and the window manager's close button: "Do you want to quit the game?".
void runQuitDialog();

}  // namespace vk
