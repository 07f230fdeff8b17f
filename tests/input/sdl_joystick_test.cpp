// Joysticks through SDL's raw joystick API, with SDL's virtual joystick standing in for a pad:
// value conversion, the object list, thresholds and hats end to end, and instance GUIDs.
#include <gtest/gtest.h>

#include <cmath>

#include "input/joystick_controller.h"
#include "platform/sdl/sdl_input.h"
#include "support/headless_run.h"

namespace vk {
namespace {

using platform::SdlInput;
using platform::VirtualPad;

// The raw value that reads back as the given percentage.
std::int16_t rawFor(int percent) {
  return static_cast<std::int16_t>(std::lround(percent * 32767.0 / 100.0));
}

TEST(SdlInputValues, AxesAndHatsConvertToTheStateUnits) {
  EXPECT_EQ(platform::axisToPercent(-32768), -100);
  EXPECT_EQ(platform::axisToPercent(32767), 100);
  EXPECT_EQ(platform::axisToPercent(0), 0);
  for (int p : {-100, -40, -39, 39, 40, 100}) EXPECT_EQ(platform::axisToPercent(rawFor(p)), p);
  struct {
    std::uint8_t bits;
    std::uint32_t hundredths;
  } hats[] = {{0, 0xFFFFFFFF}, {1, 0},      {3, 4500},   {2, 9000},   {6, 13500},
              {4, 18000},      {12, 22500}, {8, 27000},  {9, 31500},  {5, 0xFFFFFFFF}};
  for (const auto& h : hats) EXPECT_EQ(platform::hatToHundredths(h.bits), h.hundredths);
}

TEST(SdlInputValues, AxesReadAsMovementAwayFromRest) {
  struct Case {
    std::int16_t raw, rest;
    std::int32_t percent;
  } cases[] = {
      {-32768, -32768, 0},  {32767, -32768, 100}, {0, -32768, 50},  // a trigger resting low
      {-6554, -32768, 40},  {-6882, -32768, 39},
      {32767, 32767, 0},    {-32768, 32767, -100},                  // one resting high
      {1000, 1000, 0},      {32767, 1000, 100},   {-32768, 1000, -100},  // a stick off centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raw << " rest " << c.rest);
    EXPECT_EQ(platform::axisToPercent(c.raw, c.rest), c.percent);
  }
}

TEST(SdlInputValues, InstanceGuidsCountIdenticalModels) {
  const platform::DeviceGuid a{1, 2, 3}, b{7, 7, 7};
  const auto guids = platform::padInstanceGuids({a, b, a, a});
  EXPECT_EQ(guids[0], a);  // the first of a model keeps the model's GUID
  EXPECT_EQ(guids[1], b);
  EXPECT_NE(guids[2], a);
  EXPECT_NE(guids[2], guids[3]);
  EXPECT_EQ(guids[2][12], 1);  // ordinal 1 added to the last four bytes
  EXPECT_EQ(guids[3][12], 2);
  // Never "No control" (all zero).
  EXPECT_NE(platform::padInstanceGuids({platform::DeviceGuid{}})[0], platform::DeviceGuid{});
}

class SdlJoystickTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    ASSERT_TRUE(port.start());
  }
  void TearDown() override {
    port.stop();
    HeadlessRun::TearDown();
  }
  std::vector<platform::InputDeviceInfo> pads() {
    std::vector<platform::InputDeviceInfo> all, out;
    EXPECT_TRUE(port.enumerate(all));
    for (const auto& d : all)
      if (d.kind == platform::InputDeviceKind::Joystick) out.push_back(d);
    return out;
  }
  SdlInput port;
};

TEST_F(SdlJoystickTest, VirtualPadDrivesTheMasks) {
  VirtualPad vpad(6, 4, 1);
  ASSERT_TRUE(vpad.attached());
  const auto list = pads();
  ASSERT_EQ(list.size(), 1u);
  {
    JoystickController c(port.open(list[0]), list[0].name, list[0].instanceGuid);
    // Six axes, one hat, four buttons.
    ASSERT_EQ(c.objectCount(), 1 + 6 + 1 + 4);
    EXPECT_EQ(c.objectName(1), "X Axis");
    EXPECT_EQ(c.objectName(7), "Hat Switch 1");
    EXPECT_EQ(c.object(7).offset, 32);
    EXPECT_EQ(c.object(8).offset, 48);
    ASSERT_TRUE(c.acquire());
    for (int axis = 0; axis < 6; ++axis) vpad.setAxis(axis, 0);
    c.setBinding(11, 1 | qualifier::AXIS_POSITIVE);
    c.setBinding(10, 1 | qualifier::AXIS_NEGATIVE);
    c.setBinding(8, 7 | qualifier::HAT_UP);
    c.setBinding(15, 7 | qualifier::HAT_RIGHT);
    c.setBinding(0, 8);
    struct Case {
      const char* what;
      int x;
      std::uint8_t hat;
      bool button;
      Buttons held;
    } cases[] = {
        {"axis 39", 39, 0, false, 0},
        {"axis 40", 40, 0, false, button::RIGHT},
        {"axis -40", -40, 0, false, button::LEFT},
        {"hat up-right", 0, 3, false, button::UP | button::RIGHT},
        {"hat centred", 0, 0, false, 0},
        {"button", 0, 0, true, button::A},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.what);
      vpad.setAxis(0, rawFor(k.x));
      vpad.setHat(0, k.hat);
      vpad.setButton(0, k.button);
      ASSERT_TRUE(c.poll());
      EXPECT_EQ(c.held(), k.held);
    }
    vpad.setHat(0, 6);  // down-right resolves to down when defining
    EXPECT_EQ(c.scanInput(), 7 | qualifier::HAT_DOWN);
    vpad.setHat(0, 9);  // up-left resolves to up
    EXPECT_EQ(c.scanInput(), 7 | qualifier::HAT_UP);
  }
}

// A released analogue trigger that SDL reports as fully negative: neither "Define" nor a binding
// sees it until it is pulled.
TEST_F(SdlJoystickTest, TriggerRestingFullyNegativeFiresOnlyWhenPulled) {
  VirtualPad vpad(6, 2, 0);
  ASSERT_TRUE(vpad.attached());
  vpad.setAxis(2, -32768);  // Z rests at the low end before the game opens the pad
  const auto list = pads();
  ASSERT_EQ(list.size(), 1u);
  JoystickController c(port.open(list[0]), list[0].name, list[0].instanceGuid);
  ASSERT_TRUE(c.acquire());
  c.setBinding(0, 3 | qualifier::AXIS_POSITIVE);  // A on Z pulled
  c.setBinding(1, 3 | qualifier::AXIS_NEGATIVE);  // B on Z pushed below rest: never possible
  EXPECT_EQ(c.scanInput(), 0u);
  ASSERT_TRUE(c.poll());
  EXPECT_EQ(c.held(), 0u);
  struct Case {
    std::int16_t raw;
    Buttons held;
  } cases[] = {{-32768, 0}, {-6882, 0}, {-6554, button::A}, {32767, button::A}, {-32768, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.raw);
    vpad.setAxis(2, k.raw);
    ASSERT_TRUE(c.poll());
    EXPECT_EQ(c.held(), k.held);
  }
  vpad.setAxis(2, 32767);
  EXPECT_EQ(c.scanInput(), 3 | qualifier::AXIS_POSITIVE);
}

TEST_F(SdlJoystickTest, IdenticalPadsGetDistinctStableGuids) {
  VirtualPad first(2, 2, 0), second(2, 2, 0);
  const auto a = pads();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_NE(a[0].instanceGuid, a[1].instanceGuid);
  EXPECT_NE(a[0].instanceGuid, platform::KEYBOARD_GUID);
  const auto b = pads();
  EXPECT_EQ(a[0].instanceGuid, b[0].instanceGuid);
  EXPECT_EQ(a[1].instanceGuid, b[1].instanceGuid);
}

}  // namespace
}  // namespace vk
