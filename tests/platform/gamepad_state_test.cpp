// Browser game pads read into the joystick state the input layer knows from SDL's pads: axis
// values, rest positions, a standard pad's direction pad as a hat, button numbering and the
// object list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/joystick_units.h"

namespace vk {
namespace {

using platform::GamepadReading;

TEST(GamepadState, AxisValuesBecomeRawValues) {
  struct {
    double value;
    std::int16_t raw;
  } cases[] = {{0.0, 0},        {1.0, 32767},  {-1.0, -32768}, {0.5, 16384},
               {-0.5, -16384},  {2.0, 32767},  {-7.0, -32768},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(platform::gamepadAxisRaw(c.value), c.raw);
  }
}

// A standard pad: 4 axes, 17 buttons (12..15 the direction pad, 16 the centre button).
GamepadReading standardPad() {
  GamepadReading pad;
  pad.standardMapping = true;
  pad.axes = {0.0, 0.0, 0.0, 0.0};
  pad.buttons.assign(17, false);
  return pad;
}

TEST(GamepadState, StandardDirectionPadIsAHatAndTheOtherButtonsCloseUp) {
  struct {
    bool up, down, left, right;
    std::uint32_t hat;
  } cases[] = {
      {false, false, false, false, platform::HAT_CENTRED},
      {true, false, false, false, 0},     {true, false, false, true, 4500},
      {false, false, false, true, 9000},  {false, true, false, true, 13500},
      {false, true, false, false, 18000}, {false, true, true, false, 22500},
      {false, false, true, false, 27000}, {true, false, true, false, 31500},
      {true, true, false, false, platform::HAT_CENTRED},  // impossible: centred
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.up << c.down << c.left << c.right);
    GamepadReading pad = standardPad();
    pad.buttons[12] = c.up;
    pad.buttons[13] = c.down;
    pad.buttons[14] = c.left;
    pad.buttons[15] = c.right;
    const platform::JoystickState state = platform::gamepadState(pad, {});
    EXPECT_EQ(state.hats[0], c.hat);
    for (int h = 1; h < 4; ++h) EXPECT_EQ(state.hats[h], platform::HAT_CENTRED);
    for (int b = 0; b < 32; ++b) EXPECT_EQ(state.buttons[b], 0) << "button " << b;
  }

  GamepadReading pad = standardPad();
  pad.buttons[0] = true;
  pad.buttons[11] = true;
  pad.buttons[16] = true;  // numbered on after the direction pad's place: button 13 (index 12)
  const platform::JoystickState state = platform::gamepadState(pad, {});
  for (int b = 0; b < 32; ++b) {
    EXPECT_EQ(state.buttons[b], (b == 0 || b == 11 || b == 12) ? 0x80 : 0x00) << "button " << b;
  }
}

TEST(GamepadState, OtherPadsKeepTheirButtonsAndHaveNoHat) {
  GamepadReading pad;
  pad.axes = {1.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.5, -0.5, 1.0};  // the ninth axis is not read
  pad.buttons.assign(40, false);
  pad.buttons[12] = true;
  pad.buttons[31] = true;
  pad.buttons[35] = true;  // beyond the state's 32 buttons
  const platform::JoystickState state = platform::gamepadState(pad, {});
  EXPECT_EQ(state.axes[0], 100);
  EXPECT_EQ(state.axes[1], -100);
  EXPECT_EQ(state.sliders[0], 50);
  EXPECT_EQ(state.sliders[1], -50);
  for (std::uint32_t hat : state.hats) EXPECT_EQ(hat, platform::HAT_CENTRED);
  for (int b = 0; b < 32; ++b) EXPECT_EQ(state.buttons[b], (b == 12 || b == 31) ? 0x80 : 0x00);
}

TEST(GamepadState, AxesReadFromTheirRestPosition) {
  // A trigger that rests fully released at -1 reads 0 there and 100 fully pulled; a stick that
  // rests a little off centre reads 0 there.
  GamepadReading atOpen;
  atOpen.axes = {-1.0, 0.1};
  const platform::GamepadRest rest = platform::gamepadRest(atOpen);
  struct {
    double trigger, stick;
    std::int32_t triggerRead, stickRead;
  } cases[] = {{-1.0, 0.1, 0, 0}, {1.0, 1.0, 100, 100}, {0.0, -1.0, 50, -100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trigger << " " << c.stick);
    GamepadReading now;
    now.axes = {c.trigger, c.stick};
    const platform::JoystickState state = platform::gamepadState(now, rest);
    EXPECT_EQ(state.axes[0], c.triggerRead);
    EXPECT_EQ(state.axes[1], c.stickRead);
  }
}

TEST(GamepadState, ObjectsListAxesHatThenButtons) {
  const auto standard = platform::gamepadObjects(4, 17, true);
  ASSERT_EQ(standard.size(), 4u + 1u + 13u);
  EXPECT_EQ(standard[0].type, platform::JoystickObjectType::XAxis);
  EXPECT_EQ(standard[3].name, "X Rotation");
  EXPECT_EQ(standard[4].type, platform::JoystickObjectType::Hat);
  EXPECT_EQ(standard[4].name, "Hat Switch 1");
  EXPECT_EQ(standard[5].name, "Button 1");
  EXPECT_EQ(standard.back().name, "Button 13");

  const auto other = platform::gamepadObjects(10, 40, false);
  ASSERT_EQ(other.size(), 8u + 32u);
  EXPECT_EQ(other[6].type, platform::JoystickObjectType::Slider);
  EXPECT_EQ(other[7].name, "Slider 2");
  EXPECT_EQ(other[8].name, "Button 1");
  EXPECT_EQ(other.back().name, "Button 32");

  // Too few buttons for a direction pad: a standard pad without one.
  const auto small = platform::gamepadObjects(2, 4, true);
  ASSERT_EQ(small.size(), 6u);
  EXPECT_EQ(small[2].name, "Button 1");
}

}  // namespace
}  // namespace vk
