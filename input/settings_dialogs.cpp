/*
 * Builds the two settings dialogs from templates and runs their event loops. The startup dialog
 * shows every controller of InputSystem in two lists, changes each player's controller as soon as
 * its selection changes, and opens the button dialog from either Setup button. The button dialog
 * moves the device's input to the dialog window and edits a copy of its twelve bindings. Define
 * waits up to the timeout for a new input, and OK writes the copy back. Every exit after a
 * successful acquire hands the device back to the main window.
 */
#include "input/settings_dialogs.h"

#include <array>
#include <memory>

#include "input/input_system.h"
#include "platform/platform.h"

namespace vk {

namespace {

using platform::ControlType;
using platform::DialogEvent;
using platform::DialogEventType;

constexpr const char* kWaitingText = "The game controller is waiting for a button press...";

bool canBeSetUp(const Controller* c) {
  // ReplayController is built as Generic, so replays never get a Setup button.
  return c != nullptr && c->kind() != ControllerKind::Generic && c->kind() != ControllerKind::None;
}

// Gives the controller back to the main window after the button dialog.
void rebindToMainWindow(Controller& c) {
  // The device is released before its cooperative level is reset, and it is acquired again only if
  // that reset succeeds.
  if (c.cooperativeLevelSet()) c.unacquire();
  if (c.setCooperativeLevel()) c.acquire();
}

// Waits for the first active input, at most DEFINE_TIMEOUT_MS; returns the binding to keep.
Binding defineBinding(platform::Dialog& dialog, Controller& c, Binding current, int textId) {
  // The window stays disabled during the scan so no other command can arrive while the loop polls
  // the device.
  dialog.enableWindow(false);
  dialog.setText(buttons_id::MESSAGE, kWaitingText);
  dialog.setText(textId, "---");
  bool waiting = true;
  // The timer is the only way out of the loop when no input comes; it fires after 5000 ms.
  dialog.setTimer(buttons_id::DEFINE_TIMER, buttons_id::DEFINE_TIMEOUT_MS);
  c.prepareScan();
  Binding code = 0;
  for (;;) {
    code = c.scanInput();
    // The loop ends on the first nonzero input or after the timer event has cleared waiting. On a
    // timeout, code is set back to current, so the old binding is kept.
    if (code != 0 || !waiting) break;
    DialogEvent event;
    if (dialog.nextEvent(event, false) && event.type == DialogEventType::Timer &&
        event.id == buttons_id::DEFINE_TIMER) {
      dialog.killTimer(buttons_id::DEFINE_TIMER);
      waiting = false;
    }
  }
  // The timer keeps running after a find; its event later only clears the clear flag.
  if (waiting) waiting = false;
  else code = current;
  // The row shows the binding that is kept, whether it is new or unchanged.
  dialog.setText(textId, bindingText(c, code));
  dialog.setText(buttons_id::MESSAGE, "");
  dialog.enableWindow(true);
  return code;
}

}  // namespace

// The rows are listed directions first, but the directions edit slots 8 to 11 and the buttons A to
// MODE edit slots 0 to 7. Each row's text id and Define id are consecutive.
const ButtonRow BUTTON_ROWS[12] = {
    {"Direction UP:", 1003, 1004, 8},   {"Direction DOWN:", 1005, 1006, 9},
    {"Direction LEFT:", 1009, 1010, 10}, {"Direction RIGHT:", 1011, 1012, 11},
    {"Button A:", 1013, 1014, 0},       {"Button B:", 1015, 1016, 1},
    {"Button C:", 1017, 1018, 2},       {"Button START:", 1019, 1020, 3},
    {"Button X:", 1021, 1022, 4},       {"Button Y:", 1023, 1024, 5},
    {"Button Z:", 1025, 1026, 6},       {"Button MODE:", 1027, 1028, 7},
};

platform::DialogTemplate startupSettingsTemplate() {
  using namespace startup_id;
  return {"Startup Settings", 202, 226, {
      {ControlType::Label, -1,
       "Before you can start, please choose your favorite game controller, setup input buttons, "
       "and finally choose the screen type.", 7, 7, 188, 29},
      {ControlType::GroupBox, -1, "Game Controllers", 7, 36, 188, 81},
      {ControlType::Label, -1, "Player 1 Controller:", 12, 54, 174, 8},
      {ControlType::ComboBox, PLAYER1_LIST, "", 12, 66, 132, 100},
      {ControlType::Button, PLAYER1_SETUP, "Setup...", 144, 66, 42, 12},
      {ControlType::Label, -1, "Player 2 Controller:", 12, 84, 174, 8},
      {ControlType::ComboBox, PLAYER2_LIST, "", 12, 96, 132, 100},
      {ControlType::Button, PLAYER2_SETUP, "Setup...", 144, 96, 42, 12},
      {ControlType::GroupBox, -1, "Screen Settings", 7, 124, 188, 72},
      {ControlType::RadioButton, WINDOW_MODE, "Window Mode", 17, 147, 72, 12},
      {ControlType::RadioButton, FULLSCREEN_MODE, "Fullscreen Mode", 17, 165, 72, 18},
      {ControlType::Label, -1, "Alt+Enter will switch between window and fullscreen mode.", 101,
       151, 84, 26},
      {ControlType::DefaultButton, OK, "OK", 42, 205, 48, 12},
      {ControlType::Button, CANCEL, "Cancel", 114, 205, 48, 12},
  }};
}

platform::DialogTemplate controllerButtonsTemplate() {
  using namespace buttons_id;
  platform::DialogTemplate t{"Game Controller Buttons", 388, 226, {
      {ControlType::Label, -1, "Active game controller:", 120, 6, 78, 8},
      {ControlType::CenteredLabel, DEVICE_NAME, "Unknown Device", 120, 18, 150, 12},
      {ControlType::CenteredLabel, MESSAGE, "", 102, 42, 180, 8},
      {ControlType::GroupBox, -1, "Game Controller Buttons", 7, 54, 374, 144},
  }};
  static constexpr int kColumnX[] = {18, 138, 258};
  static constexpr int kLabelY[] = {72, 102, 132, 162};
  static constexpr int kTextY[] = {84, 114, 145, 174};
  for (int i = 0; i < 12; ++i) {
    const ButtonRow& row = BUTTON_ROWS[i];
    // Rows fill three columns of four. For i = 5 (Button B), the column is x = 138, the label is
    // at y = 102, the text at y = 114, and the Define button at x = 222.
    const int x = kColumnX[i / 4];
    t.controls.push_back({ControlType::Label, -1, row.label, x, kLabelY[i % 4], 78, 8});
    // The placeholder text is replaced with the real binding when the dialog runs.
    t.controls.push_back({ControlType::CenteredLabel, row.textId, "null", x, kTextY[i % 4], 84, 12});
    t.controls.push_back({ControlType::Button, row.defineId, "Define", x + 84, kTextY[i % 4], 30, 12});
  }
  t.controls.push_back({ControlType::DefaultButton, OK, "OK", 132, 204, 48, 12});
  t.controls.push_back({ControlType::Button, CANCEL, "Cancel", 210, 204, 48, 12});
  return t;
}

bool runStartupDialog(bool& windowed) {
  using namespace startup_id;
  std::unique_ptr<platform::Dialog> dialog =
      platform::current().dialogs().open(startupSettingsTemplate());
  // When the dialog cannot be opened, the result is the same as Cancel.
  if (dialog == nullptr) return false;
  InputSystem::addNewDevices();  // pads plugged in since the list was made
  // This is a reference, so devices added later in the loop show up through the same list.
  auto& list = InputSystem::controllers();

  // Fills both lists and selects each player's controller; "No control" (the first entry) for a
  // player whose controller is not in the list.
  const int lists[2] = {PLAYER1_LIST, PLAYER2_LIST};
  const int setups[2] = {PLAYER1_SETUP, PLAYER2_SETUP};
  bool found[2] = {false, false};
  // Each controller is added to both lists at its own index, so a combo index maps straight back
  // to list[index] when the selection changes.
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (int p = 0; p < 2; ++p) {
      dialog->addItem(lists[p], list[i]->displayName());
      if (list[i].get() == InputSystem::player(p)) {
        dialog->selectItem(lists[p], static_cast<int>(i));
        found[p] = true;
      }
    }
  }
  for (int p = 0; p < 2; ++p) {
    if (!found[p] && !list.empty()) {
      InputSystem::setPlayer(p, list[0].get());
      dialog->selectItem(lists[p], 0);
    }
    if (list.empty()) {
      dialog->enableControl(lists[p], false);
      dialog->enableControl(setups[p], false);
    }
    // This call runs last, so the Setup state always follows the player's current controller.
    dialog->enableControl(setups[p], canBeSetUp(InputSystem::player(p)));
  }
  dialog->checkRadio(windowed ? WINDOW_MODE : FULLSCREEN_MODE);

  for (;;) {
    DialogEvent event;
    // Closing the dialog without OK returns false, as Cancel does.
    if (!dialog->nextEvent(event, true)) return false;
    if (event.type == DialogEventType::DevicesChanged) {
      // New devices join the end of the list, so the entries shown keep their positions.
      const std::size_t before = list.size();
      InputSystem::addNewDevices();
      for (std::size_t i = before; i < list.size(); ++i)
        for (int id : lists) dialog->addItem(id, list[i]->displayName());
      continue;
    }
    if (event.type == DialogEventType::SelectionChanged) {
      for (int p = 0; p < 2; ++p) {
        if (event.id != lists[p]) continue;
        const int index = dialog->selectedItem(lists[p]);
        // A missing or out-of-range selection leaves the player unchanged.
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) continue;
        InputSystem::setPlayer(p, list[static_cast<std::size_t>(index)].get());
        dialog->enableControl(setups[p], canBeSetUp(InputSystem::player(p)));
      }
      continue;
    }
    if (event.type != DialogEventType::Command) continue;
    switch (event.id) {
      case PLAYER1_SETUP: runButtonDialog(InputSystem::player(0)); break;
      case PLAYER2_SETUP: runButtonDialog(InputSystem::player(1)); break;
      case OK: {
        if (InputSystem::player(0) == InputSystem::player(1)) {
          platform::MessageBoxRequest box;
          box.caption = "Warning!";
          box.text =
              "Using the same game controller for both players will not work.\r\n"
              "Are you sure you want to continue?";
          box.icon = platform::BoxIcon::Error;
          box.buttons = platform::BoxButtons::YesNo;
          box.defaultAnswer = platform::BoxAnswer::No;
          // Any answer but Yes only leaves the switch, so the dialog stays open.
          if (dialog->messageBox(box) != platform::BoxAnswer::Yes) break;
        }
        // windowed is written only on a confirmed OK; Cancel leaves the caller's value untouched.
        windowed = dialog->radioChecked(WINDOW_MODE);
        return true;
      }
      case CANCEL: return false;
      default: break;
    }
  }
}

void runButtonDialog(Controller* controller) {
  using namespace buttons_id;
  if (controller == nullptr) return;
  Controller& c = *controller;
  std::unique_ptr<platform::Dialog> dialog =
      platform::current().dialogs().open(controllerButtonsTemplate());
  if (dialog == nullptr) return;

  // The device reads input for this dialog while it is open.
  if (c.cooperativeLevelSet()) c.unacquire();
  // The device is bound to the dialog window for input while the dialog is open.
  const bool bound = c.bindToWindow(platform::InputWindow::Dialog, true);
  const bool acquired = bound && c.acquire();
  if (!bound) {
    // When binding fails, the device is re-acquired under its previous level, provided one was
    // set.
    if (c.cooperativeLevelSet()) c.acquire();
    return;
  }
  if (!acquired) {
    rebindToMainWindow(c);  // not left tied to a dialog that is gone
    return;
  }

  dialog->setText(DEVICE_NAME, c.displayName());
  // Edits go to this copy, so Cancel or closing the dialog discards them.
  std::array<Binding, 12> working{};
  for (int slot = 0; slot < 12; ++slot) working[static_cast<std::size_t>(slot)] = c.bindingOf(slot);
  for (const ButtonRow& row : BUTTON_ROWS)
    dialog->setText(row.textId, bindingText(c, working[static_cast<std::size_t>(row.slot)]));
  dialog->setText(MESSAGE, "");

  for (;;) {
    DialogEvent event;
    // A closed dialog leaves the loop like Cancel, without writing bindings.
    if (!dialog->nextEvent(event, true)) break;
    if (event.type == DialogEventType::Timer && event.id == DEFINE_TIMER) {
      dialog->killTimer(DEFINE_TIMER);  // a late timer of a Define that found its input
      continue;
    }
    if (event.type != DialogEventType::Command) continue;
    if (event.id == OK) {
      // The slots are written in the same order as the rows of BUTTON_ROWS.
      for (int slot : {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7})
        c.setBinding(slot, working[static_cast<std::size_t>(slot)]);
      break;
    }
    if (event.id == CANCEL) break;
    // A command that matches no Define id is ignored.
    for (const ButtonRow& row : BUTTON_ROWS) {
      if (event.id != row.defineId) continue;
      Binding& slot = working[static_cast<std::size_t>(row.slot)];
      slot = defineBinding(*dialog, c, slot, row.textId);
    }
  }
  // This runs after OK, Cancel or a closed dialog alike.
  rebindToMainWindow(c);
}

}  // namespace vk
