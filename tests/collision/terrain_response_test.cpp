#include <gtest/gtest.h>

#include <cstdint>

#include "collision/terrain_response.h"
#include "lab_session.h"

namespace vk {
namespace {

using namespace CharacterStatus;
using lab::CharacterChoice;
using lab::LabSession;

std::uint32_t bits(Angle a) { return static_cast<std::uint32_t>(a.raw()); }

// Level floor at y 800 (a character's feet are 40 below its centre in showcase2x), slopes of 30
// degrees both ways and of 60 degrees further right.
lab::TerrainFile testTerrain() {
  return lab::parseTerrain(
      "p 16 800 F\np 600 800 E\n"
      "p 700 800 F\np 873.2051 700 E\n"      // rises to the right: about -30 degrees
      "p 900 700 F\np 1073.2051 800 E\n"     // falls to the right: about +30 degrees
      "p 1100 800 F\np 1157.735 700 E\n");   // rises steeply: about -60 degrees
}

class TerrainResponseTest : public testing::Test {
 protected:
  TerrainResponseTest() : session_(testTerrain(), CharacterChoice::Vesko, RealVec(300, 760)) {
    session_.tick(0);  // phase 0: standing radius (18, 40)
  }
  Character& c() { return session_.character(); }
  LabSession session_;
};

TEST(GroundMode, BoundariesGoToFloorAndCeilingOnTheDiagonals) {
  const struct {
    std::uint32_t angle, mode;
  } cases[] = {{0x00000000u, GroundMode::FLOOR},      {0x20000000u, GroundMode::FLOOR},
               {0x20000001u, GroundMode::FLOOR},      {0x20000002u, GroundMode::LEFT_WALL},
               {0x5FFFFFFFu, GroundMode::LEFT_WALL},  {0x60000000u, GroundMode::CEILING},
               {0xA0000000u, GroundMode::CEILING},    {0xA0000001u, GroundMode::CEILING},
               {0xA0000002u, GroundMode::RIGHT_WALL}, {0xDFFFFFFFu, GroundMode::RIGHT_WALL},
               {0xE0000000u, GroundMode::FLOOR},      {0xFFFFFFFFu, GroundMode::FLOOR}};
  for (const auto& k : cases) EXPECT_EQ(groundModeOf(Angle(k.angle)), k.mode) << std::hex << k.angle;
}

TEST_F(TerrainResponseTest, FloorModeSnapsWithinTheLimitAndLeavesBeyondIt) {
  // Speed 2.5 x SCALE: limit floor(5) + 8 = 13. Gap 3 and gap 13 snap, gap 14 and 40 leave.
  struct Case {
    float gap;
    bool leaves;
  };
  for (const Case k : {Case{3, false}, Case{13, false}, Case{14, true}, Case{40, true}}) {
    c().status = 0;
    c().position = RealVec(300.5f, 760.25f - k.gap);
    c().velocity = RealVec(5.0f, 0.0f);
    c().groundAngle = Angle(0);
    c().playingAnimation = 0;
    collideOnGround(c());
    EXPECT_EQ(c().has(AIRBORNE), k.leaves) << k.gap;
    if (k.leaves) {
      EXPECT_EQ(c().playingAnimation, 1);
      EXPECT_EQ(c().position.y.value(), 760.25f - k.gap);
    } else {
      EXPECT_EQ(c().position.y.value(), 760.25f) << k.gap;  // fraction kept
    }
  }
}

TEST_F(TerrainResponseTest, BodyInsideTheFloorIsPushedOutUpTo14Scaled) {
  for (const float depth : {14.0f * 2, 15.0f * 2}) {
    c().status = 0;
    c().position = RealVec(300.0f, 760.0f + depth);
    c().velocity = RealVec(0.0f, 0.0f);
    c().groundAngle = Angle(0);
    collideOnGround(c());
    EXPECT_EQ(c().position.y.value(), depth <= 28.0f ? 760.0f : 760.0f + depth) << depth;
    EXPECT_FALSE(c().has(AIRBORNE));
  }
}

TEST_F(TerrainResponseTest, LandingOnSlopesTurnsAirSpeedIntoGroundSpeed) {
  struct Case {
    float x;
    float vy;
    bool negativeAngle;
    float expectedGroundSpeed;
  };
  const Case cases[] = {
      {786.6f, 10.0f, true, -5.0f},   // 30 degrees rising right: half the fall, negated
      {986.6f, 10.0f, false, 5.0f},   // 30 degrees falling right: half the fall
      {1128.9f, 40.0f, true, -31.5f}, // 60 degrees: the fall capped at 15.75 x SCALE
      {300.0f, 10.0f, false, 3.0f},   // level: the horizontal speed
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x);
    // Feet about 6 below the surface at the centre line.
    c().status = AIRBORNE | ROLLING;
    c().radius = RealVec(14.0f, 30.0f);
    c().groundAngle = Angle(0);
    float surface = 800.0f;
    if (k.x > 700 && k.x < 874) surface = 800.0f - (k.x - 700.0f) * 0.57735f;
    if (k.x > 900 && k.x < 1074) surface = 700.0f + (k.x - 900.0f) * 0.57735f;
    if (k.x > 1100) surface = 800.0f - (k.x - 1100.0f) * 1.7320508f;
    c().position = RealVec(k.x, surface - 30.0f + 6.0f);
    c().velocity = RealVec(3.0f, k.vy);
    c().lastMove = c().velocity;
    collideInAir(c());
    EXPECT_FALSE(c().has(AIRBORNE | ROLLING));
    EXPECT_EQ(c().groundAngle < Angle(0), k.negativeAngle);
    EXPECT_EQ(c().groundSpeed.value(), k.expectedGroundSpeed);
  }
}

TEST_F(TerrainResponseTest, MovingUpAndLeftNeverLands) {
  c().status = AIRBORNE;
  c().position = RealVec(300.0f, 765.0f);  // 5 into the floor
  c().velocity = RealVec(-6.0f, -1.0f);
  c().lastMove = c().velocity;
  collideInAir(c());
  EXPECT_TRUE(c().has(AIRBORNE));
  EXPECT_EQ(c().position.y.value(), 765.0f);
}

TEST_F(TerrainResponseTest, MovingRightLandsOnlyWhenNotRising) {
  c().status = AIRBORNE;
  c().position = RealVec(300.0f, 764.0f);
  c().velocity = RealVec(8.0f, 0.5f);
  c().lastMove = c().velocity;
  collideInAir(c());
  EXPECT_FALSE(c().has(AIRBORNE));
  EXPECT_EQ(c().position.y.value(), 760.0f);
  EXPECT_EQ(c().groundSpeed.value(), 8.0f);
  EXPECT_EQ(bits(c().groundAngle), 0u);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(SteepLatch, ASteepWallFlaggedFloorHoldsTheCharacterUprightUntilTheGroundIsGentle) {
  // About 70 degrees rising to the right, flagged floor and right wall, then a 30-degree floor.
  LabSession s(lab::parseTerrain("p 280 800 FR\np 320 690 E\np 500 800 F\np 673.2 700 E\n"),
               CharacterChoice::Vesko, RealVec(300, 740));
  s.tick(0);
  Character& c = s.character();
  c.groundAngle = Angle(0);
  c.prevSensorAngleLeft = Angle(0x01000000u);
  c.prevSensorAngleRight = Angle(0);
  c.sensorAngleLeft = Angle(1);
  c.sensorAngleRight = Angle(1);
  collideOnGround(c);
  EXPECT_EQ(c.steepLatch, 1);
  EXPECT_EQ(c.groundAngle.raw(), 0);
  EXPECT_EQ(c.sensorAngleLeft.raw(), 0);
  // Without a previous-tick angle the latch is not set.
  c.steepLatch = 0;
  c.prevSensorAngleLeft = Angle(0);
  collideOnGround(c);
  EXPECT_EQ(c.steepLatch, 0);
  EXPECT_LT(c.groundAngle, Angle(0xD0000001u));
  // On gentler ground a set latch clears.
  c.steepLatch = 1;
  c.groundAngle = Angle(0);
  c.position = RealVec(586.0f, 710.0f);
  collideOnGround(c);
  EXPECT_EQ(c.steepLatch, 0);
  EXPECT_NE(c.groundAngle.raw(), 0);
}

}  // namespace
}  // namespace vk
