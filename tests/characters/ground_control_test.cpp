#include <gtest/gtest.h>

#include "characters/character.h"
#include "core/constants.h"
#include "lab_session.h"

namespace vk {
namespace {

using namespace CharacterStatus;
using lab::CharacterChoice;
using lab::LabSession;

TEST(GroundControl, InputRulesAtTopSpeedBrakingAndFriction) {
  LabSession s(lab::parseTerrain("p 0 800 F\np 1280 800 E\n"), CharacterChoice::Vesko,
               RealVec(300, 760));
  s.tick(0);
  Character& c = s.character();
  struct Case {
    float before;  // base units
    Buttons held;
    std::uint16_t lock;
    float after;
  };
  const Case cases[] = {
      {6.0f, button::RIGHT, 0, 6.0f},      // at top speed: stays
      {5.98f, button::RIGHT, 0, 6.0f},     // crossing it: capped
      {9.0f, button::RIGHT, 0, 9.0f},      // a launch beyond it is kept while held
      {9.0f, 0, 0, 9.0f - 0.046875f},      // friction when released
      {0.3f, button::LEFT, 0, -0.5f},      // braking through zero gives -0.5
      {-0.3f, button::RIGHT, 0, 0.5f},
      {3.0f, button::LEFT, 30, 3.0f},      // control lock: held direction changes nothing
      {3.0f, 0, 30, 3.0f - 0.046875f},     // but friction still applies
      {0.02f, 0, 0, 0.0f},                 // friction stops at zero
  };
  for (const Case& k : cases) {
    c.groundSpeed = Real(k.before) * Real(SCALE);
    c.groundAngle = Angle(0);
    c.controlLock = static_cast<std::int16_t>(k.lock);
    c.buttonsHeld = k.held;
    c.buttonsPressed = 0;
    c.status = 0;
    c.groundControl();
    EXPECT_EQ(c.groundSpeed.value(), (Real(k.after) * Real(SCALE)).value())
        << k.before << " held " << k.held;
  }
}

TEST(GroundControl, StandingStillOnlySlidesOnSteeperSlopes) {
  LabSession s(lab::parseTerrain("p 0 800 F\np 1280 800 E\n"), CharacterChoice::Vesko,
               RealVec(300, 760));
  s.tick(0);
  Character& c = s.character();
  // sin(a) x 0.125 against 0.05078125: 20 degrees stays, 25 degrees starts to slide.
  struct Case {
    std::uint32_t angle;
    bool slides;
  };
  for (const Case k : {Case{0x0E38E38Eu, false}, Case{0x11C71C71u, true}}) {
    c.groundSpeed = 0.0f;
    c.groundAngle = Angle(k.angle);
    c.slopeWalk();
    EXPECT_EQ(c.groundSpeed != Real(0.0f), k.slides) << std::hex << k.angle;
  }
  // Once moving, any slope force applies.
  c.groundSpeed = 1.0f;
  c.groundAngle = Angle(0x02000000u);
  c.slopeWalk();
  EXPECT_GT(c.groundSpeed.value(), 1.0f);
}

TEST(GroundControl, ControlLockLasts30GroundedTicks) {
  LabSession s(lab::parseTerrain("p 0 800 F\np 1280 800 E\n"), CharacterChoice::Vesko,
               RealVec(300, 760));
  s.tick(0);
  Character& c = s.character();
  c.groundAngle = Angle(0x1C71C71Cu);  // 40 degrees
  c.groundSpeed = 0.0f;
  c.slipCheck();
  EXPECT_EQ(c.controlLock, 30);
  EXPECT_EQ(c.groundSpeed.value(), 1.0f);  // slides down by 0.5 x SCALE
  for (int i = 0; i < 30; ++i) c.slipCheck();
  EXPECT_EQ(c.controlLock, 0);
  c.groundSpeed = 0.0f;
  c.slipCheck();  // the 31st fires again
  EXPECT_EQ(c.controlLock, 30);
}

}  // namespace
}  // namespace vk
