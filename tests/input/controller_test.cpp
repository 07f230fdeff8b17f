// Keyboard and joystick controllers over the headless input port: edges of held and pressed,
// binding slots, enabling, the object table, axis and hat thresholds, lost devices.
#include <gtest/gtest.h>

#include "input/input_system.h"
#include "input/joystick_controller.h"
#include "input/keyboard_controller.h"
#include "support/headless_run.h"

namespace vk {
namespace {

using platform::HeadlessDevice;
using platform::JoystickObjectType;

// Device 0 of the headless input port is the keyboard. Its `keys` array holds one byte per scan
// code.
class ControllerTest : public testing_support::HeadlessRun {
 protected:
  HeadlessDevice& keys() { return os.inputPort.devices[0]; }

  // Window, cooperative level and acquire are set up in that order before any poll. An unacquired
  // keyboard's poll fails, as a later test shows.
  std::unique_ptr<KeyboardController> keyboard() {
    const auto& info = keys().info;
    auto c = std::make_unique<KeyboardController>(os.inputPort.open(info), info.name,
                                                  info.instanceGuid);
    c->setWindow(platform::InputWindow::Main);
    EXPECT_TRUE(c->setCooperativeLevel());
    EXPECT_TRUE(c->acquire());
    return c;
  }

  // Only the high bit, 0x80, marks a key as down.
  void press(int scanCode, bool down) { keys().keys[scanCode] = down ? 0x80 : 0x00; }
};

// `held` is the mask of bound keys down at this poll. `pressed` is `held` minus the previous
// poll's `held`. In the fourth step A was already held, so A|START held gives only START pressed.
TEST_F(ControllerTest, HeldAndPressedFollowTheKeys) {
  auto c = keyboard();
  struct Step {
    std::vector<int> down;
    Buttons held, pressed;
  } steps[] = {
      {{}, 0, 0},
      {{0x1E}, button::A, button::A},                 // A goes down
      {{0x1E}, button::A, 0},                         // held, no new press
      {{0x1E, 0x1C}, button::A | button::START, button::START},
      {{}, 0, 0},                                     // released
      {{0x1E}, button::A, button::A},                 // pressed again
      {{0x3C, 0x0F}, button::EXTRA1 | button::EXTRA2, button::EXTRA1 | button::EXTRA2},
  };
  int tick = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(tick++);
    // All 256 keys are cleared first, so each step's key state is exactly its `down` list.
    for (int code = 0; code < 256; ++code) press(code, false);
    for (int code : s.down) press(code, true);
    ASSERT_TRUE(c->poll());
    EXPECT_EQ(c->held(), s.held);
    EXPECT_EQ(c->pressed(), s.pressed);
  }
}

// Each slot's bit is ORed into the mask, so any number of slots or keys for one direction still
// give a single UP bit.
TEST_F(ControllerTest, TwoSlotsOfOneDirectionSetItsBitOnce) {
  auto c = keyboard();
  // Defaults: slot 8 is the up arrow, slot 12 keypad 8. Both feed UP.
  for (const std::vector<int>& down :
       {std::vector<int>{0xC8}, {0x48}, {0xC8, 0x48}}) {
    for (int code : {0xC8, 0x48}) press(code, false);
    for (int code : down) press(code, true);
    c->poll();
    EXPECT_EQ(c->held(), button::UP);
  }
  // One key bound to both slots: still one bit.
  c->setBinding(12, 0xC8);
  press(0x48, false);
  c->poll();
  EXPECT_EQ(c->held(), button::UP);
  // Qualifier bits of a keyboard binding are ignored; slots above 17 are ignored.
  c->setBinding(0, 0x04000000u | 0xC8);
  // Slot 18 is out of range: the set is ignored and `bindingOf` reads 0.
  c->setBinding(18, 0x1E);
  EXPECT_EQ(c->bindingOf(18), 0u);
  c->poll();
  EXPECT_EQ(c->held(), button::UP | button::A);
}

TEST_F(ControllerTest, DisabledControllerReportsNothing) {
  auto c = keyboard();
  press(0x1E, true);
  c->poll();
  ASSERT_EQ(c->held(), button::A);
  // Disabling zeroes both masks at once. The first poll after re-enabling counts the still-held A
  // as a new press.
  c->setEnabled(false);
  EXPECT_EQ(c->held(), 0u);  // at once, before any poll
  EXPECT_EQ(c->pressed(), 0u);
  EXPECT_TRUE(c->poll());
  EXPECT_EQ(c->held(), 0u);
  c->setEnabled(true);
  c->poll();
  EXPECT_EQ(c->pressed(), button::A);
}

TEST_F(ControllerTest, UnacquiredKeyboardReportsNothingUntilReacquired) {
  auto c = keyboard();
  press(0x1E, true);
  c->poll();
  // Losing acquisition makes poll fail and clears the masks. Unlike a joystick, the keyboard keeps
  // nothing. After reacquiring, A counts as pressed again.
  c->unacquire();
  EXPECT_FALSE(c->poll());
  EXPECT_EQ(c->held(), 0u);
  EXPECT_TRUE(c->acquire());
  EXPECT_TRUE(c->poll());
  EXPECT_EQ(c->pressed(), button::A);
}

TEST_F(ControllerTest, OneControllerForBothPlayersNeverSeesAPress) {
  ASSERT_TRUE(InputSystem::start());
  Controller* kb = InputSystem::firstOfKind(ControllerKind::Keyboard);
  ASSERT_NE(kb, nullptr);
  // One controller serving both players is polled twice per `pollPlayers`. The second poll
  // compares against the first poll's `held`, so `pressed` stays 0.
  InputSystem::setPlayer(0, kb);
  InputSystem::setPlayer(1, kb);
  InputSystem::pollPlayers();  // not yet acquired: the failed polls acquire it
  press(0x1E, true);
  InputSystem::pollPlayers();
  EXPECT_EQ(kb->held(), button::A);
  EXPECT_EQ(kb->pressed(), 0u);  // the second poll saw the first one's held
  InputSystem::stop();
}

// The list starts with No control, then follows the port's devices in order. A device that fails
// to open is left out, and a device of kind Other becomes a generic controller.
TEST_F(ControllerTest, ListHasNoControlFirstThenEveryOpenableDevice) {
  os.inputPort.addJoystick("Pad", {1, 2, 3}, {{JoystickObjectType::Button, "Button 1"}});
  os.inputPort.addJoystick("Broken", {9}, {}).failOpen = true;
  platform::HeadlessDevice mouse;
  mouse.info = {platform::InputDeviceKind::Other, "Mouse", platform::MOUSE_GUID};
  os.inputPort.devices.push_back(mouse);
  ASSERT_TRUE(InputSystem::start());
  std::vector<std::pair<std::string, ControllerKind>> seen;
  for (auto& c : InputSystem::controllers()) seen.emplace_back(c->displayName(), c->kind());
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, ControllerKind>>{
                      {"No control", ControllerKind::None},
                      {"Keyboard [Debug]", ControllerKind::Keyboard},
                      {"Pad", ControllerKind::Joystick},
                      {"Mouse", ControllerKind::Generic}}));
  // The No-control entry has an all-zero GUID, its poll always fails, and it has no object names.
  // Its scan result is fixed by this expectation.
  Controller& none = *InputSystem::controllers()[0];
  EXPECT_EQ(none.instanceGuid(), platform::DeviceGuid{});
  EXPECT_FALSE(none.poll());
  EXPECT_EQ(none.scanInput(), 1u);
  EXPECT_EQ(none.objectName(0), "");
  InputSystem::stop();
  // Stopping the system empties the controller list.
  EXPECT_TRUE(InputSystem::controllers().empty());
}

// A failed cooperative level warns once, naming the device, with \r\n in the text. Devices after
// it still get their level.
TEST_F(ControllerTest, CooperativeLevelFailureWarnsAndOthersGoOn) {
  os.inputPort.addJoystick("Pad", {1}, {});
  os.inputPort.devices[0].failCooperativeLevel = true;
  ASSERT_TRUE(InputSystem::start());
  InputSystem::bindToWindow();
  ASSERT_EQ(os.systemPort.boxes.size(), 1u);
  const auto& box = os.systemPort.boxes[0];
  EXPECT_EQ(box.caption, "DirectInput 8 Error!");
  EXPECT_EQ(box.text,
            "The game controller \"Keyboard [Debug]\" failed to set its cooperative level. The "
            "game\r\ncontroller will not work.");
  EXPECT_EQ(box.icon, platform::BoxIcon::Warning);
  // The pad after it got its level: exclusive and background.
  const auto& level = os.inputPort.devices[1].level;
  EXPECT_EQ(level.window, platform::InputWindow::Main);
  EXPECT_TRUE(level.exclusive);
  EXPECT_FALSE(level.foreground);
  InputSystem::stop();
}

// ---- Joysticks ----

std::vector<platform::JoystickObjectInfo> padObjects() {
  // Two axes, a hat and two buttons, the second a toggle button. The order fixes the table indices
  // used below: X is 1, hat 3, buttons 4 and 5.
  return {{JoystickObjectType::XAxis, "X Axis"},
          {JoystickObjectType::YAxis, "Y Axis"},
          {JoystickObjectType::Hat, "Hat Switch 1"},
          {JoystickObjectType::Button, "Button 1"},
          {JoystickObjectType::ToggleButton, "Button 2"}};
}

// The pad becomes device 1, after the keyboard. It is acquired without a cooperative level.
class JoystickTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    os.inputPort.addJoystick("Test Pad", {0xAB, 1}, padObjects());
  }
  HeadlessDevice& pad() { return os.inputPort.devices[1]; }
  std::unique_ptr<JoystickController> joystick() {
    const auto& info = pad().info;
    auto c = std::make_unique<JoystickController>(os.inputPort.open(info), info.name,
                                                  info.instanceGuid);
    EXPECT_TRUE(c->acquire());
    return c;
  }
};

// Entry 0 is a "null" object of size 0. Axes take 4 bytes at 0 and 4, the hat 4 bytes at 32, and
// buttons one byte each from 48. Flags are 1 for an axis, 2 for a button, 6 for a toggle button
// and 8 for a hat.
TEST_F(JoystickTest, ObjectTableFollowsTheStateLayout) {
  auto c = joystick();
  ASSERT_EQ(c->objectCount(), 6);
  struct Row {
    const char* name;
    int size, offset, flags;
  } rows[] = {{"null", 0, 0, 0},   {"X Axis", 4, 0, 1},   {"Y Axis", 4, 4, 1},
              {"Hat Switch 1", 4, 32, 8}, {"Button 1", 1, 48, 2}, {"Button 2", 1, 49, 6}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c->object(i).name, rows[i].name);
    EXPECT_EQ(c->object(i).size, rows[i].size);
    EXPECT_EQ(c->object(i).offset, rows[i].offset);
    EXPECT_EQ(c->object(i).flags, rows[i].flags);
  }
  EXPECT_EQ(c->objectName(5), "Button 2");
  // An index past the table gives an empty name.
  EXPECT_EQ(c->objectName(6), "");
  // Without a device file nothing is bound.
  for (int slot = 0; slot < BINDING_SLOTS; ++slot) EXPECT_EQ(c->bindingOf(slot), 0u);
}

// Objects fill the table in the order listed, up to CAPACITY entries. Only two slider fields exist
// (24, 28), four hats (32 to 44) and 32 button bytes (48 to 79). Any object beyond these gets size
// 0.
TEST_F(JoystickTest, TableHoldsFortyTwoEntriesAndOnlyWhatTheStateHas) {
  std::vector<platform::JoystickObjectInfo> many;
  for (int i = 0; i < 3; ++i) many.push_back({JoystickObjectType::Slider, "Slider"});
  for (int i = 0; i < 5; ++i) many.push_back({JoystickObjectType::Hat, "Hat"});
  for (int i = 0; i < 40; ++i) many.push_back({JoystickObjectType::Button, "Button"});
  pad().objects = many;
  auto c = joystick();
  EXPECT_EQ(c->objectCount(), JoystickController::CAPACITY);
  EXPECT_EQ(c->object(1).offset, 24);
  EXPECT_EQ(c->object(2).offset, 28);
  EXPECT_EQ(c->object(3).size, 0);  // a third slider is never read
  EXPECT_EQ(c->object(7).offset, 44);
  EXPECT_EQ(c->object(8).size, 0);  // a fifth hat neither
  EXPECT_EQ(c->object(9).offset, 48);
  EXPECT_EQ(c->object(40).offset, 79);  // the 32nd button
  EXPECT_EQ(c->object(40).size, 1);
  EXPECT_EQ(c->object(41).size, 0);  // the 33rd has no byte; later objects are ignored
}

TEST_F(JoystickTest, AxesHatsAndButtonsFireByTheirThresholds) {
  auto c = joystick();
  // Binding codes are a table index ORed with a qualifier: 1 is X, 3 the hat, 4 and 5 the buttons.
  c->setBinding(11, 1 | qualifier::AXIS_POSITIVE);  // X right
  c->setBinding(10, 1 | qualifier::AXIS_NEGATIVE);  // X left
  c->setBinding(8, 3 | qualifier::HAT_UP);
  c->setBinding(13, 3 | qualifier::HAT_DOWN);
  c->setBinding(14, 3 | qualifier::HAT_LEFT);
  c->setBinding(15, 3 | qualifier::HAT_RIGHT);
  c->setBinding(0, 4);   // button 1
  c->setBinding(1, 5);   // button 2
  // A binding past the table, or to the null object at index 0, is kept but never sets a bit.
  c->setBinding(2, 99);  // outside the table: never fires
  c->setBinding(3, 0);   // the null object
  struct Case {
    const char* what;
    std::int32_t x;
    std::uint32_t hat;
    std::uint8_t b1;
    Buttons held;
  } cases[] = {
      {"axis 39", 39, 0xFFFFFFFF, 0, 0},
      {"axis 40", 40, 0xFFFFFFFF, 0, button::RIGHT},
      {"axis -39", -39, 0xFFFFFFFF, 0, 0},
      {"axis -40", -40, 0xFFFFFFFF, 0, button::LEFT},
      {"hat up", 0, 0, 0, button::UP},
      {"hat 45", 0, 4500, 0, button::UP | button::RIGHT},
      {"hat 135", 0, 13500, 0, button::DOWN | button::RIGHT},
      {"hat 225", 0, 22500, 0, button::DOWN | button::LEFT},
      {"hat 315", 0, 31500, 0, button::UP | button::LEFT},
      {"hat 67.5 only right", 0, 6751, 0, button::RIGHT},
      {"hat centred low word", 0, 0x0000FFFF, 0, 0},
      {"hat centred", 0, 0xFFFFFFFF, 0, 0},
      {"button bit 7", 0, 0xFFFFFFFF, 0x80, button::A},
      {"button without bit 7", 0, 0xFFFFFFFF, 0x7F, 0},
  };
  // The axis fires from magnitude 40, so 39 stays silent. The hat is in hundredths of a degree
  // from up, and up covers 31500 to 6750. So 4500 gives UP|RIGHT, while 6751 gives only RIGHT. A
  // low word of 0xFFFF counts as centred. A button fires only on bit 7.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    pad().pad.axes[0] = k.x;
    pad().pad.hats[0] = k.hat;
    pad().pad.buttons[0] = k.b1;
    ASSERT_TRUE(c->poll());
    EXPECT_EQ(c->held(), k.held);
  }
}

TEST_F(JoystickTest, ScanFindsTheFirstActiveObjectAndResolvesDiagonals) {
  auto c = joystick();
  struct Case {
    const char* what;
    std::int32_t x, y;
    std::uint32_t hat;
    std::uint8_t b2;
    Binding code;
  } cases[] = {
      {"nothing", 0, 0, 0xFFFFFFFF, 0, 0},
      {"x 40", 40, 0, 0xFFFFFFFF, 0, 1 | qualifier::AXIS_POSITIVE},
      {"x -40 before y", -40, 100, 0xFFFFFFFF, 0, 1 | qualifier::AXIS_NEGATIVE},
      {"y 39 is not active", 0, 39, 0xFFFFFFFF, 0x80, 5},
      {"north-east", 0, 0, 4500, 0, 3 | qualifier::HAT_UP},
      {"north-west", 0, 0, 31500, 0, 3 | qualifier::HAT_UP},
      {"south-east", 0, 0, 13500, 0, 3 | qualifier::HAT_DOWN},
      {"south-west", 0, 0, 22500, 0, 3 | qualifier::HAT_LEFT},
      {"east", 0, 0, 9000, 0, 3 | qualifier::HAT_RIGHT},
  };
  // The scan returns the first active object in table order. X at -40 wins over Y at 100, and Y at
  // 39 is below threshold, so button 2 (index 5) is found. Diagonals resolve as this table shows:
  // both upper ones to up, south-east to down, south-west to left.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    pad().pad.axes[0] = k.x;
    pad().pad.axes[1] = k.y;
    pad().pad.hats[0] = k.hat;
    pad().pad.buttons[1] = k.b2;
    EXPECT_EQ(c->scanInput(), k.code);
  }
  // The text is the object name plus the qualifier in brackets. Code 0 reads as "null".
  EXPECT_EQ(bindingText(*c, 3 | qualifier::HAT_UP), "Hat Switch 1 (up)");
  EXPECT_EQ(bindingText(*c, 1 | qualifier::AXIS_NEGATIVE), "X Axis (negative)");
  EXPECT_EQ(bindingText(*c, 0), "null");
}

TEST_F(JoystickTest, LostPadKeepsItsMasksAndRetriesABoundedNumberOfTimes) {
  auto c = joystick();
  c->setBinding(0, 4);
  pad().pad.buttons[0] = 0x80;
  ASSERT_TRUE(c->poll());
  // A lost pad's poll fails after three acquire attempts, and it scans nothing. Its last masks
  // survive, so A reads as both held and pressed.
  pad().lost = true;
  const int before = pad().acquireCalls;
  EXPECT_FALSE(c->poll());
  EXPECT_EQ(c->held(), button::A);  // unlike a keyboard, the last masks stay
  EXPECT_EQ(c->pressed(), button::A);
  EXPECT_EQ(pad().acquireCalls - before, 3);
  EXPECT_EQ(c->scanInput(), 0u);
  pad().lost = false;
  // Once reacquired, a failed read also fails the poll but clears both masks.
  pad().failRead = true;
  EXPECT_TRUE(c->acquire());
  EXPECT_FALSE(c->poll());  // a failed read clears the masks
  EXPECT_EQ(c->held(), 0u);
}

}  // namespace
}  // namespace vk
