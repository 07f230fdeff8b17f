// The main window: its creation, and the window procedure that turns window events into the
// activation switch, the quit question, the full-screen toggle and the close sequence.
#pragma once

#include "platform/display.h"

namespace vk {

struct MainWindowState {
  bool minimised = false;
  bool maximised = false;
};

MainWindowState& mainWindowState();

// Creates the 1280x960 main window. False when the window system refuses.
bool createMainWindow();
// The window procedure.
void handleWindowEvent(const platform::Event& event);
// Asks the main window to close (the program's own request: no question).
void requestClose();
// Escape and the window manager's close button: "Do you want to quit the game?".
void runQuitDialog();

}  // namespace vk
