// The two settings dialogs shown before the main window: "Startup Settings" (dialog 102: each
// player's controller, window or full-screen mode) and "Game Controller Buttons" (dialog 101:
// rebinding slots 0..11 of one keyboard or joystick). They run on the platform's dialog port.
#pragma once

#include "input/controller.h"
#include "platform/dialog_port.h"

namespace vk {

// Control ids of dialog 102.
namespace startup_id {
inline constexpr int OK = 1;
inline constexpr int CANCEL = 2;
inline constexpr int PLAYER1_LIST = 1008;
inline constexpr int PLAYER1_SETUP = 1009;
inline constexpr int WINDOW_MODE = 1010;
inline constexpr int FULLSCREEN_MODE = 1011;
inline constexpr int PLAYER2_LIST = 1012;
inline constexpr int PLAYER2_SETUP = 1013;
}  // namespace startup_id

// Control ids of dialog 101.
namespace buttons_id {
inline constexpr int OK = 1;
inline constexpr int CANCEL = 2;
inline constexpr int DEVICE_NAME = 1002;
inline constexpr int MESSAGE = 1007;
inline constexpr int DEFINE_TIMER = 1;
inline constexpr unsigned DEFINE_TIMEOUT_MS = 5000;
}  // namespace buttons_id

// One row of dialog 101: the slot it edits, its binding text and its Define button.
struct ButtonRow {
  const char* label;
  int textId;
  int defineId;
  int slot;
};
extern const ButtonRow BUTTON_ROWS[12];

platform::DialogTemplate startupSettingsTemplate();
platform::DialogTemplate controllerButtonsTemplate();

// Shows "Startup Settings". Player selections change at once on every list change; OK sets
// windowed from the radio buttons and returns true, Cancel returns false.
bool runStartupDialog(bool& windowed);

// Shows "Game Controller Buttons" for the controller (nothing when it is absent). OK writes the
// edited bindings back (slots 8..11, then 0..7); both OK and Cancel give the device back to the
// main window.
void runButtonDialog(Controller* controller);

}  // namespace vk
