// The two settings dialogs driven by a scripted user on the headless dialog port: enablement of
// "Setup...", the same-controller warning, Define with a key, a hat and a timeout, Cancel and OK
// in the button dialog, and a cancelled start that still saves the player files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "input/input_system.h"
#include "input/keyboard_controller.h"
#include "input/settings_dialogs.h"
#include "shell/startup.h"
#include "support/headless_run.h"

namespace vk {
namespace {

using platform::HeadlessDialog;
namespace id = startup_id;

// Devices are added to the headless input port before InputSystem::start, so the controller list
// read right after it already holds the pad and the mouse.
class DialogTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    // Objects are listed in this order, so the hat becomes object 2, the number that
    // PadHatNorthEastDefinesUp finds stored in the pad's binding.
    os.inputPort.addJoystick("Pad", {0x50},
                             {{platform::JoystickObjectType::XAxis, "X Axis"},
                              {platform::JoystickObjectType::Hat, "Hat Switch 1"},
                              {platform::JoystickObjectType::Button, "Button 1"}});
    platform::HeadlessDevice mouse;
    // A device of kind Other is the generic case, for which the settings dialog disables
    // "Setup...".
    mouse.info = {platform::InputDeviceKind::Other, "Mouse", platform::MOUSE_GUID};
    os.inputPort.devices.push_back(mouse);
    ASSERT_TRUE(InputSystem::start());
    // The list: 0 "No control", 1 keyboard, 2 pad, 3 mouse.
    keyboard = InputSystem::controllers()[1].get();
    pad = InputSystem::controllers()[2].get();
    // Player 1 starts on the keyboard (list item 1) and player 2 on "No control" (item 0), which
    // are the selections the first test expects.
    InputSystem::setPlayer(0, keyboard);
    InputSystem::setPlayer(1, InputSystem::controllers()[0].get());
  }
  void TearDown() override {
    InputSystem::stop();
    HeadlessRun::TearDown();
  }
  // Steps queued on the dialog port run in order against whichever dialog is open at the time; a
  // step with nowhere to go is counted in droppedSteps.
  platform::HeadlessDialogs& user() { return os.dialogPort; }

  Controller* keyboard = nullptr;
  Controller* pad = nullptr;
};

TEST_F(DialogTest, ListsShowEveryControllerAndSetupFollowsTheKind) {
  std::vector<std::string> items;
  std::vector<bool> setup;
  // Each call records whether player 1's Setup button is enabled for the current selection:
  // keyboard true, No control false, pad true, mouse false, keyboard true.
  auto note = [&](HeadlessDialog& d) { setup.push_back(d.controlEnabled(id::PLAYER1_SETUP)); };
  user()
      .then([&](HeadlessDialog& d) {
        items = d.items(id::PLAYER1_LIST);
        EXPECT_EQ(d.items(id::PLAYER2_LIST), items);
        EXPECT_EQ(d.selectedItem(id::PLAYER1_LIST), 1);
        EXPECT_EQ(d.selectedItem(id::PLAYER2_LIST), 0);
        EXPECT_FALSE(d.controlEnabled(id::PLAYER2_SETUP));
        EXPECT_TRUE(d.radioChecked(id::WINDOW_MODE));
      })
      .then(note)
      .choose(id::PLAYER1_LIST, 0).then(note)   // No control
      .choose(id::PLAYER1_LIST, 2).then(note)   // the pad
      .choose(id::PLAYER1_LIST, 3).then(note)   // the mouse: a generic device
      .click(id::PLAYER1_SETUP)                  // disabled: nothing opens
      .choose(id::PLAYER1_LIST, 1).then(note)
      .click(id::FULLSCREEN_MODE)
      .click(id::OK);
  // windowed starts true, so the FULLSCREEN_MODE click is what turns it false.
  bool windowed = true;
  EXPECT_TRUE(runStartupDialog(windowed));
  EXPECT_FALSE(windowed);
  EXPECT_EQ(items, (std::vector<std::string>{"No control", "Keyboard [Debug]", "Pad", "Mouse"}));
  EXPECT_EQ(setup, (std::vector<bool>{true, false, true, false, true}));
  // The one dropped step is the click on the disabled Setup button, which is also why no second
  // dialog shows up in opened.
  EXPECT_EQ(user().droppedSteps, 1);
  EXPECT_EQ(user().opened, std::vector<std::string>{"Startup Settings"});
  EXPECT_EQ(InputSystem::player(0), keyboard);
}

TEST_F(DialogTest, SameControllerWarningAnsweredNoKeepsTheDialogOpen) {
  // The first warning is answered No, which leaves the dialog open for the check below; the second
  // OK brings up the warning again and Yes accepts it, so two boxes are recorded.
  os.systemPort.boxAnswers = {platform::BoxAnswer::No, platform::BoxAnswer::Yes};
  user()
      .choose(id::PLAYER2_LIST, 1)
      .click(id::OK)
      .then([&](HeadlessDialog& d) {
        EXPECT_EQ(d.selectedItem(id::PLAYER1_LIST), 1);
        EXPECT_EQ(d.selectedItem(id::PLAYER2_LIST), 1);
      })
      .click(id::OK);
  bool windowed = false;
  EXPECT_TRUE(runStartupDialog(windowed));
  ASSERT_EQ(os.systemPort.boxes.size(), 2u);
  const auto& box = os.systemPort.boxes[0];
  EXPECT_EQ(box.caption, "Warning!");
  EXPECT_EQ(box.text,
            "Using the same game controller for both players will not work.\r\n"
            "Are you sure you want to continue?");
  EXPECT_EQ(box.buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(box.defaultAnswer, platform::BoxAnswer::No);
  EXPECT_EQ(box.icon, platform::BoxIcon::Error);
  EXPECT_EQ(InputSystem::player(1), keyboard);
}

TEST_F(DialogTest, DefineStoresTheFirstInputAndOkWritesTheRows) {
  // keys is indexed by scan code, and 0x80 marks a key as held; it is set inside a step so that
  // the key is down when Define runs.
  auto& keys = os.inputPort.devices[0].keys;
  user()
      .click(id::PLAYER1_SETUP)
      .then([&](HeadlessDialog& d) {
        EXPECT_EQ(d.layout().caption, "Game Controller Buttons");
        EXPECT_EQ(d.text(buttons_id::DEVICE_NAME), "Keyboard [Debug]");
        // The text of slot 8 is in 1003 and its Define button is 1004; likewise 1013 holds slot
        // 0's text and 1014 is its Define button.
        EXPECT_EQ(d.text(1003), "Up Arrow");  // slot 8
        EXPECT_EQ(d.text(1013), "A");         // slot 0
        EXPECT_EQ(d.text(1027), "Backspace");  // slot 7
        keys[0x39] = 0x80;                     // the player holds Space...
      })
      .click(1014)  // ...and defines button A
      .then([&](HeadlessDialog& d) {
        EXPECT_EQ(d.text(1013), "Space");
        EXPECT_EQ(d.text(buttons_id::MESSAGE), "");
        EXPECT_TRUE(d.windowEnabled());
        // Space is released first because Define stores the first input it sees, and W has to be
        // that input for slot 8.
        keys[0x39] = 0;
        keys[0x11] = 0x80;
      })
      .click(1004)  // UP becomes W
      .click(buttons_id::OK)
      .click(id::OK);
  bool windowed = true;
  ASSERT_TRUE(runStartupDialog(windowed));
  EXPECT_EQ(keyboard->bindingOf(0), 0x39u);
  EXPECT_EQ(keyboard->bindingOf(8), 0x11u);
  // 0x39 went into slot 0 and 0x11 into slot 8, while slot 12 keeps its default of 0x48.
  EXPECT_EQ(keyboard->bindingOf(12), 0x48u);  // slots 12..17 are never touched
  // While open the keyboard read input for the dialog, in the foreground; after it, the stored
  // window's level was applied again.
  EXPECT_EQ(os.inputPort.devices[0].level.window, platform::InputWindow::Dialog);
  EXPECT_TRUE(os.inputPort.devices[0].level.foreground);
}

TEST_F(DialogTest, CancelAfterDefinesKeepsTheBindings) {
  auto& keys = os.inputPort.devices[0].keys;
  user()
      .click(id::PLAYER1_SETUP)
      .then([&](HeadlessDialog&) { keys[0x2C] = 0x80; })
      .click(1014).click(1016).click(1004)
      .then([&](HeadlessDialog& d) { EXPECT_EQ(d.text(1015), "Z"); })
      .click(buttons_id::CANCEL)
      .click(id::OK);
  bool windowed = true;
  ASSERT_TRUE(runStartupDialog(windowed));
  // Cancel throws away all three defines, so every slot is back at its default.
  for (int slot = 0; slot < BINDING_SLOTS; ++slot)
    EXPECT_EQ(keyboard->bindingOf(slot), KEYBOARD_DEFAULT_BINDINGS[slot]) << slot;
}

TEST_F(DialogTest, DefineThatTimesOutKeepsTheOldBinding) {
  // The time comes from the headless system clock, so the wait for a press is measured as exactly
  // 5.0 seconds.
  const double before = os.systemPort.seconds();
  std::string during, message, after;
  user()
      .click(id::PLAYER1_SETUP)
      .click(1018)  // button C, nothing pressed
      .then([&](HeadlessDialog& d) {
        during = d.text(1017);
        message = d.text(buttons_id::MESSAGE);
        // During the wait the slot's text reads "---", the message is shown and the window is
        // disabled; whenEnabled runs once the wait is over.
        EXPECT_FALSE(d.windowEnabled());
      })
      .whenEnabled([&](HeadlessDialog& d) { after = d.text(1017); })
      .click(buttons_id::OK)
      .click(id::OK);
  bool windowed = true;
  ASSERT_TRUE(runStartupDialog(windowed));
  EXPECT_EQ(during, "---");
  EXPECT_EQ(message, "The game controller is waiting for a button press...");
  EXPECT_EQ(after, "D");  // shown again after the wait
  // Define button 1018 belongs to slot 2, whose text is 1017; after the timeout it keeps 0x20,
  // which is shown as "D".
  EXPECT_EQ(keyboard->bindingOf(2), 0x20u);
  EXPECT_DOUBLE_EQ(os.systemPort.seconds() - before, 5.0);
}

TEST_F(DialogTest, PadHatNorthEastDefinesUp) {
  // devices[1] is the pad added by addJoystick, sitting between the keyboard and the mouse that is
  // pushed afterwards.
  auto& state = os.inputPort.devices[1].pad;
  std::string text;
  user()
      .choose(id::PLAYER2_LIST, 2)
      .click(id::PLAYER2_SETUP)
      .then([&](HeadlessDialog&) { state.hats[0] = 4500; })
      .click(1004)
      .then([&](HeadlessDialog& d) { text = d.text(1003); })
      .click(buttons_id::OK)
      .click(id::OK);
  bool windowed = true;
  ASSERT_TRUE(runStartupDialog(windowed));
  EXPECT_EQ(text, "Hat Switch 1 (up)");
  EXPECT_EQ(pad->bindingOf(8), 2u | qualifier::HAT_UP);
}

TEST_F(DialogTest, AControllerThatCannotBeBoundClosesTheButtonDialog) {
  // The keyboard cannot set its cooperative level, so the button dialog opens and closes again at
  // once.
  os.inputPort.devices[0].failCooperativeLevel = true;
  user().click(id::PLAYER1_SETUP).click(1014).click(id::OK);
  bool windowed = true;
  ASSERT_TRUE(runStartupDialog(windowed));
  EXPECT_EQ(user().opened,
            (std::vector<std::string>{"Startup Settings", "Game Controller Buttons"}));
  // The Define click went to the settings dialog, which has no such control.
  EXPECT_EQ(user().droppedSteps, 1);
  // Slot 0 still holds its default, 0x1E.
  EXPECT_EQ(keyboard->bindingOf(0), 0x1Eu);
}

using CancelledStartTest = testing_support::HeadlessRun;

// The plain fixture does not start the input system, so runGame does. Cancel returns -1 without
// any message box, yet the player file is still written as 16 bytes (0x50 followed by 15 zeros)
// and cfg/Pad.cfg, named after the device, is 88 bytes.
TEST_F(CancelledStartTest, CancelStillWritesTheChosenControllers) {
  os.inputPort.addJoystick("Pad", {0x50}, {});
  os.dialogPort.choose(id::PLAYER2_LIST, 2).click(id::CANCEL);
  EXPECT_EQ(runGame({}), -1);
  EXPECT_TRUE(os.systemPort.boxes.empty());
  std::ifstream in("cfg/player2.dev", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes, std::string("\x50", 1) + std::string(15, '\0'));
  EXPECT_EQ(std::filesystem::file_size("cfg/Pad.cfg"), 88u);
}

TEST_F(CancelledStartTest, CommandLineChoicesSkipTheDialog) {
  GameOptions options;
  // With tickLimit set to 2, each run returns 0 after two ticks instead of running on.
  options.tickLimit = 2;
  options.settings = SettingsChoice::FullScreen;
  EXPECT_EQ(runGame(options), 0);
  options.settings = SettingsChoice::Window;
  EXPECT_EQ(runGame(options), 0);
  EXPECT_TRUE(os.dialogPort.opened.empty());
  options.settings = SettingsChoice::Ask;
  EXPECT_EQ(runGame(options), 0);
  // The FullScreen and Window runs open no dialog, so the only entry in opened comes from the Ask
  // run.
  EXPECT_EQ(os.dialogPort.opened, std::vector<std::string>{"Startup Settings"});
}

}  // namespace
}  // namespace vk
