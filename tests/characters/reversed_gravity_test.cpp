#include <gtest/gtest.h>

#include <cstdio>

#include "characters/rokko.h"
#include "characters/vesko.h"
#include "collision/terrain_response.h"
#include "core/constants.h"
#include "lab_session.h"

namespace vk {
namespace {

using namespace CharacterStatus;
using lab::CharacterChoice;
using lab::LabSession;
using button::DOWN;
using button::RIGHT;
using button::UP;
constexpr Buttons JUMP = button::A;

Real px(float base) { return Real(base) * Real(SCALE); }

// showcase2x: SCALE 2. A level ceiling at y 600 (drawn right to left, solid above) and a level
// floor at y 800, both over the whole width.
lab::TerrainFile floorAndCeiling() {
  return lab::parseTerrain("p 16 800 F\np 1264 800 E\np 1264 600 C\np 16 600 E\n");
}

TEST(MirrorAngle, TurnsASurfaceSeenFromAboveIntoTheSameSurfaceSeenFromBelow) {
  EXPECT_EQ(mirrorAngle(Angle(0)).raw(), INT32_MIN);
  EXPECT_EQ(mirrorAngle(Angle(0x80000000u)).raw(), 0);
  EXPECT_EQ(mirrorAngle(Angle(0x10000000u)).raw(), 0x70000000);
  EXPECT_EQ(mirrorAngle(mirrorAngle(Angle(0x12345678u))).raw(), 0x12345678);
}

class ReversedTest : public testing::Test {
 protected:
  // A reversed Vesko standing on the ceiling: feet at y 600, centre 40 below it on screen.
  ReversedTest() : s_(floorAndCeiling(), CharacterChoice::Vesko, RealVec(300, 641)) {
    s_.tick(0);
    c().setGravityReversed(true);
  }
  Character& c() { return s_.character(); }
  LabSession s_;
};

TEST_F(ReversedTest, FollowsTheCeilingInCeilingModeAndJumpsDownwards) {
  for (int i = 0; i < 40; ++i) s_.tick(RIGHT);
  EXPECT_FALSE(c().has(AIRBORNE));
  EXPECT_EQ(c().groundAngle.raw(), 0);
  EXPECT_GT(c().position.x.value(), 310.0f);
  EXPECT_EQ(c().position.y.floor().value(), 641.0f);
  // The routine that ran saw the ceiling: the pair's angles are the ceiling's.
  EXPECT_EQ(c().sensorAngleLeft.raw(), INT32_MIN);
  const float y = c().position.y.value();
  s_.tick(JUMP);
  EXPECT_TRUE(c().has(AIRBORNE));
  EXPECT_LT(c().velocity.y.value(), 0.0f);  // away from the feet in the character's frame
  s_.tick(JUMP);
  EXPECT_GT(c().position.y.value(), y);     // down the screen
}

TEST_F(ReversedTest, FallsUpAndLandsOnTheCeiling) {
  c().position = RealVec(300, 700);
  c().status = AIRBORNE;
  c().velocity = RealVec(0, 0);
  s_.tick(0);
  EXPECT_EQ(c().velocity.y.value(), GRAVITY().value());
  EXPECT_EQ(c().position.y.value(), 700.0f);
  s_.tick(0);
  EXPECT_EQ(c().position.y.value(), 700.0f - GRAVITY().value());
  EXPECT_EQ(c().lastMove.y.value(), -GRAVITY().value());
  int guard = 0;
  while (c().has(AIRBORNE) && guard++ < 100) s_.tick(0);
  EXPECT_FALSE(c().has(AIRBORNE));
  EXPECT_EQ(c().groundAngle.raw(), 0);  // the ceiling, mirrored: level ground under the feet
  // Feet on the ceiling (its probes lie one pixel further out than a floor's).
  EXPECT_EQ(c().position.y.floor().value() - c().radius.y.value(), 601.0f);
}

TEST_F(ReversedTest, CurlMovesTheCentreUpAndUncurlMovesItDownOnTheCeiling) {
  c().position = RealVec(300, 641);
  c().groundAngle = Angle(0);
  c().curl();
  EXPECT_EQ(c().position.y.value(), 641.0f - px(5.0f).value());
  c().uncurl();
  EXPECT_EQ(c().position.y.value(), 641.0f);
  // Rolling from the ceiling: DOWN while moving curls; the feet stay on the ceiling.
  c().groundSpeed = px(3.0f);
  s_.tick(DOWN);
  EXPECT_TRUE(c().has(ROLLING));
  EXPECT_EQ(c().position.y.floor().value() - c().radius.y.value(), 601.0f);
}

TEST(ReversedFlip, OnAFloorWithNoCeilingInReachTheCharacterFallsUp) {
  LabSession s(floorAndCeiling(), CharacterChoice::Vesko, RealVec(300, 760));
  s.tick(0);
  s.tick(0);
  Character& c = s.character();
  c.setGravityReversed(true);
  EXPECT_EQ(c.position.y.value(), 760.0f);  // setting the flag moves nothing
  s.tick(0);
  EXPECT_TRUE(c.has(AIRBORNE));
  EXPECT_EQ(c.position.y.value(), 760.0f);
  s.tick(0);
  s.tick(0);
  EXPECT_LT(c.position.y.value(), 760.0f);
}

TEST_F(ReversedTest, MirrorYIsToggledAfterTheAnimationStep) {
  s_.tick(0);
  EXPECT_NE(c().drawFlags & DrawFlags::MIRROR_Y, 0u);
  // A tumble facing left with a negative type sets MIRROR_Y itself: the toggle clears it.
  c().status = AIRBORNE | FACING_LEFT;
  c().position = RealVec(300, 700);
  c().animation = character::ANIM_WALK;
  c().flipType = -1;
  c().flipAngle = Angle(0x40000000u);
  s_.tick(0);
  EXPECT_EQ(c().drawFlags & DrawFlags::MIRROR_Y, 0u);
  EXPECT_NE(c().drawFlags & DrawFlags::MIRROR_X, 0u);
}

TEST(ReversedWalls, WallsAheadAreProbedAboveTheCentreOnScreen) {
  // A wall facing left at x 700 that reaches only from the ceiling at 600 down to 641: met by
  // the reversed character's knee-height probe (8 towards its feet, up the screen), missed by an
  // upright one's probe 8 below the centre.
  for (bool reversed : {true, false}) {
    SCOPED_TRACE(reversed ? "reversed" : "upright");
    LabSession w(lab::parseTerrain("p 16 600 C\np 1264 600 E\np 700 641 R\np 700 600 E\n"),
                 CharacterChoice::Vesko, RealVec(676, 641));
    w.tick(0);
    Character& v = w.character();
    v.setGravityReversed(reversed);
    v.groundSpeed = px(4.0f);
    v.velocity = RealVec(px(4.0f), 0);
    v.blockByWalls();
    EXPECT_EQ(v.groundSpeed.value(), reversed ? 0.0f : px(4.0f).value());
  }
}

TEST(ReversedJump, MeasuresTheRoomBelowTheHeadOnScreen) {
  struct Case {
    float floorY;  // the floor under the reversed character's head
    bool jumps;
  };
  // Head at 641 + 40 = 681; the jump needs 6 x SCALE = 12 of room.
  for (const Case& k : {Case{690.0f, false}, Case{700.0f, true}}) {
    SCOPED_TRACE(k.floorY);
    char terrain[160];
    std::snprintf(terrain, sizeof(terrain), "p 1264 600 C\np 16 600 E\np 16 %g F\np 1264 %g E\n",
                  static_cast<double>(k.floorY), static_cast<double>(k.floorY));
    LabSession w(lab::parseTerrain(terrain), CharacterChoice::Vesko, RealVec(300, 641));
    w.tick(0);
    w.character().setGravityReversed(true);
    w.tick(JUMP);
    EXPECT_EQ(w.character().has(AIRBORNE), k.jumps);
  }
}

TEST(ReversedRokko, ClimbsTheOtherWayUpTheWall) {
  // An upright wall at x 900 facing left, from y 300 to 700; Rokko hangs on it reversed.
  LabSession s(lab::parseTerrain("p 16 300 C\np 900 300 R\np 900 700 E\n"), CharacterChoice::Rokko,
               RealVec(878, 500));
  s.tick(0);
  auto& r = static_cast<Rokko&>(s.character());
  r.setGravityReversed(true);
  r.status = AIRBORNE;
  r.radius = RealVec(22, 22);
  r.moveState = RokkoMove::CLIMBING;
  r.frame = 67;
  r.climbTimer = 3;
  r.textureOffset = r.position;
  s.tick(UP);
  EXPECT_EQ(r.position.y.value(), 500.0f + px(1.0f).value());  // towards the head: down the screen
  s.tick(DOWN);
  s.tick(DOWN);
  EXPECT_EQ(r.position.y.value(), 500.0f - px(1.0f).value());
  EXPECT_EQ(r.moveState, RokkoMove::CLIMBING);
}

// A reversed Rokko under the ceiling at y 600 of floorAndCeiling(), in one of its own states.
class ReversedRokkoTest : public testing::Test {
 protected:
  ReversedRokkoTest() : s_(floorAndCeiling(), CharacterChoice::Rokko, RealVec(300, 700)) {
    s_.tick(0);
    r().setGravityReversed(true);
  }
  Rokko& r() { return static_cast<Rokko&>(s_.character()); }
  LabSession s_;
};

TEST_F(ReversedRokkoTest, SlidesAlongTheCeilingAndStopsWithItsFeetOnIt) {
  // Belly 3 below the ceiling on screen (glide radius 22, centre 626; the ceiling at y 600 is
  // touched from 601), sliding right at 3.
  r().status = AIRBORNE;
  r().moveState = RokkoMove::SLIDING;
  r().radius = RealVec(22, 22);
  r().position = RealVec(300, 626);
  r().velocity = RealVec(px(3.0f), 0);
  r().groundAngle = Angle(0x01000000u);
  r().animation = r().playingAnimation = character::ANIM_GLIDE;
  r().frame = 88;
  r().frameTimer = character::HOLD_FRAME_TIMER;
  s_.tick(JUMP);
  // Pulled up onto the ceiling; its screen angle 0x80000000 is level ground under the feet.
  EXPECT_EQ(r().moveState, RokkoMove::SLIDING);
  EXPECT_EQ(r().position.y.value(), 623.0f);
  EXPECT_EQ(r().groundAngle.raw(), 0);
  EXPECT_EQ(r().velocity.x.value(), px(2.875f).value());
  // Released: it stands on the ceiling, the centre 20 - 11 further from it (down the screen).
  s_.tick(0);
  EXPECT_EQ(r().moveState, RokkoMove::NONE);
  EXPECT_FALSE(r().has(AIRBORNE));
  EXPECT_EQ(r().radius.y.value(), 40.0f);
  EXPECT_EQ(r().position.y.value(), 641.0f);
  EXPECT_EQ(r().controlLock, 15);
}

TEST_F(ReversedRokkoTest, ADropFallsUpTheScreenAndLandsOnTheCeiling) {
  r().status = AIRBORNE;
  r().moveState = RokkoMove::DROPPING;
  r().glideContacts = GlideContact::AIRBORNE;
  r().radius = RealVec(18, 40);
  r().position = RealVec(300, 700);
  r().velocity = RealVec(0, 0);
  // Gravity is added to the speed towards the feet, which is up the screen; each tick moves by
  // the speed before the drop step adds gravity to it.
  s_.tick(0);
  s_.tick(0);
  EXPECT_EQ(r().position.y.value(), 700.0f - GRAVITY().value());
  s_.tick(0);
  EXPECT_EQ(r().position.y.value(), 700.0f - 3.0f * GRAVITY().value());
  int guard = 0;
  while (r().has(AIRBORNE) && guard++ < 60) s_.tick(0);
  EXPECT_EQ(r().moveState, RokkoMove::NONE);
  EXPECT_EQ(r().position.y.floor().value(), 641.0f);  // feet on the ceiling, from 601
  EXPECT_EQ(r().controlLock, 15);
  EXPECT_EQ(r().animation, character::ANIM_GLIDE_LANDING);
}

TEST(ReversedRokko, ClimbsOverTheLedgeAtTheWallsLowerEnd) {
  // A block right of x 900 from y 300 down to 700: its face towards the left is the wall, its
  // underside at 700 the ledge a reversed Rokko climbs onto, going down the screen.
  LabSession s(lab::parseTerrain("p 1264 700 C\np 900 700 R\np 900 300 E\n"),
               CharacterChoice::Rokko, RealVec(878, 690));
  s.tick(0);
  auto& r = static_cast<Rokko&>(s.character());
  r.setGravityReversed(true);
  r.status = AIRBORNE;
  r.radius = RealVec(22, 22);
  r.moveState = RokkoMove::CLIMBING;
  r.frame = 67;
  r.frameTimer = character::HOLD_FRAME_TIMER;
  r.climbTimer = 3;
  r.position = RealVec(878, 690);
  r.textureOffset = r.position;
  int guard = 0;
  while (r.moveState == RokkoMove::CLIMBING && guard++ < 20) s.tick(UP);
  ASSERT_EQ(r.moveState, RokkoMove::LEDGE_CLIMB);
  EXPECT_EQ(r.frame, 73);
  // Put against the underside (touched from y 701), then the first step: 3 towards the wall
  // and 3 further down the screen (base units).
  EXPECT_EQ(r.position.y.value(), 701.0f + px(3.0f).value());
  EXPECT_EQ(r.position.x.value(), 878.0f + px(3.0f).value());
}

}  // namespace
}  // namespace vk
