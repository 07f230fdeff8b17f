#include <gtest/gtest.h>

#include "characters/character.h"
#include "core/constants.h"
#include "lab_session.h"

namespace vk {
namespace {

using namespace CharacterStatus;
using lab::CharacterChoice;
using lab::LabSession;

class AirTest : public testing::Test {
 protected:
  AirTest() : s_(lab::parseTerrain("p 0 800 F\np 1280 800 E\n"), CharacterChoice::Vesko,
                 RealVec(300, 300)) {
    s_.tick(0);
    c().status = AIRBORNE;
  }
  Character& c() { return s_.character(); }
  LabSession s_;
};

TEST_F(AirTest, TumbleTurnsForwardUntilItCompletesTheTurn) {
  c().flipAngle = Angle(0x1000000u);
  c().flipCount = 0;
  c().flipSpeed = Angle(0x4000000u);
  c().groundSpeed = 1.0f;
  int ticks = 0;
  while (c().flipAngle != Angle(0) && ticks < 100) {
    c().airRotate();
    ++ticks;
  }
  // From 0x01000000 in steps of 0x04000000 past the half turn and round to non-negative.
  EXPECT_EQ(ticks, 64);
  EXPECT_EQ(c().flipCount, 0);
}

TEST_F(AirTest, AirRotateLevelsTheGroundAngle) {
  c().groundAngle = Angle(0x03000000u);
  c().airRotate();
  EXPECT_EQ(c().groundAngle.raw(), 0x01000000);
  c().airRotate();
  EXPECT_EQ(c().groundAngle.raw(), 0);
  c().groundAngle = Angle(0xFF000000u);
  c().airRotate();
  EXPECT_EQ(c().groundAngle.raw(), 0);
}

TEST_F(AirTest, AirControlNeverPassesTopSpeedButKeepsALaunch) {
  struct Case {
    float vx;  // base units
    Buttons held;
    float expected;
  };
  const Case cases[] = {
      {5.95f, button::RIGHT, 6.0f},   // capped at topSpeed
      {9.0f, button::RIGHT, 9.0f},    // a faster launch is kept
      {0.0f, button::LEFT, -0.09375f},
  };
  for (const Case& k : cases) {
    c().velocity = RealVec(Real(k.vx) * Real(SCALE), Real(5.0f));  // falling: no drag
    c().buttonsHeld = k.held;
    c().status = AIRBORNE;
    c().airControl();
    EXPECT_EQ(c().velocity.x.value(), (Real(k.expected) * Real(SCALE)).value()) << k.vx;
  }
  // Near the top of a jump, drag takes a 32nd of the horizontal speed.
  c().velocity = RealVec(6.4f, -2.0f);
  c().buttonsHeld = 0;
  c().airControl();
  EXPECT_EQ(c().velocity.x.value(), 6.4f - 6.4f * 0.03125f);
  // No air control after jumping out of a roll.
  c().status |= ROLL_JUMP;
  c().velocity = RealVec(0.0f, 5.0f);
  c().buttonsHeld = button::RIGHT;
  c().airControl();
  EXPECT_EQ(c().velocity.x.value(), 0.0f);
}

TEST_F(AirTest, LaunchesAreLimitedInUpwardSpeed) {
  c().jumping = 0;
  c().forcedRoll = 0;
  c().velocity = RealVec(0.0f, -40.0f);
  c().jumpControl();
  EXPECT_EQ(c().velocity.y.value(), -31.5f);  // -15.75 x SCALE
  c().forcedRoll = 1;
  c().velocity = RealVec(0.0f, -40.0f);
  c().jumpControl();
  EXPECT_EQ(c().velocity.y.value(), -40.0f);
}

}  // namespace
}  // namespace vk
