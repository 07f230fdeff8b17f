#include <gtest/gtest.h>

#include <vector>

#include "characters/rokko.h"
#include "core/constants.h"
#include "lab_session.h"

namespace vk {
namespace {

using namespace CharacterStatus;
using lab::CharacterChoice;
using lab::LabSession;
using button::DOWN;
using button::LEFT;
using button::RIGHT;
using button::UP;
constexpr Buttons JUMP = button::A;

// showcase2x: SCALE 2. Floor at y 800; an upright wall at x 900 (its face towards the left) up to
// a ledge at y 500 that runs to the right edge.
lab::TerrainFile floorAndWall() {
  return lab::parseTerrain("p 16 800 F\np 900 800 R\np 900 500 F\np 1264 500 E\n");
}

Real px(float base) { return Real(base) * Real(SCALE); }

class RokkoTest : public testing::Test {
 protected:
  explicit RokkoTest(RealVec start = RealVec(300, 760))
      : s_(floorAndWall(), CharacterChoice::Rokko, start) {
    s_.tick(0);  // phase 0
  }
  Rokko& r() { return static_cast<Rokko&>(s_.character()); }
  // Rokko hanging on the wall at x 900 with its centre at y, facing it, as a grab leaves it.
  void hangOnWall(float y) {
    r().status = AIRBORNE;
    r().radius = RealVec(22, 22);
    r().position = RealVec(878, y);
    r().velocity = RealVec(0, 0);
    r().moveState = RokkoMove::CLIMBING;
    r().animation = character::ANIM_GLIDE;  // as the glide left it
    r().playingAnimation = character::ANIM_GLIDE;
    r().frame = 67;
    r().frameTimer = character::HOLD_FRAME_TIMER;
    r().climbTimer = 3;
    r().textureOffset = r().position;
  }
  LabSession s_;
};

TEST_F(RokkoTest, SecondPressStartsAGlideOnlyWhenTheRiseHasSlowed) {
  struct Case {
    const char* what;
    float vy;  // base units
    bool left;
    std::uint32_t rings;
    std::uint8_t moveState;
    std::uint8_t expectedState;
    float expectedVy;  // base units
  };
  const Case cases[] = {
      {"rising at 3 starts level", -3.0f, false, 0, 0, RokkoMove::GLIDING, 0.0f},
      {"falling at 5 keeps 7", 5.0f, false, 0, 0, RokkoMove::GLIDING, 7.0f},
      {"facing left glides left", -1.0f, true, 0, 0, RokkoMove::GLIDING, 1.0f},
      {"rising faster than 4: nothing", -4.5f, false, 0, 0, RokkoMove::NONE, -4.5f},
      {"50 rings transform instead", -1.0f, false, 50, 0, RokkoMove::NONE, -1.0f},
      {"49 rings glide", -1.0f, false, 49, 0, RokkoMove::GLIDING, 1.0f},
      {"already dropping: nothing", -1.0f, false, 0, RokkoMove::DROPPING, RokkoMove::DROPPING, -1.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    s_.setRings(k.rings);
    r().superForm = 0;
    r().status = AIRBORNE | ROLLING | ROLL_JUMP | (k.left ? FACING_LEFT : 0);
    r().jumping = 1;
    r().moveState = k.moveState;
    r().radius = RealVec(14, 30);
    r().velocity = RealVec(px(1.0f), px(k.vy));
    r().buttonsHeld = JUMP;
    r().buttonsPressed = JUMP;
    r().jumpControl();
    EXPECT_EQ(r().moveState, k.expectedState);
    EXPECT_EQ(r().velocity.y.value(), px(k.expectedVy).value());
    if (k.expectedState != RokkoMove::GLIDING || k.moveState != 0) continue;
    EXPECT_EQ(r().status & (ROLLING | ROLL_JUMP), 0u);
    EXPECT_EQ(r().radius.x.value(), 22.0f);
    EXPECT_EQ(r().radius.y.value(), 22.0f);
    EXPECT_EQ(r().groundSpeed.value(), px(4.0f).value());
    EXPECT_EQ(r().velocity.x.value(), (k.left ? -px(4.0f) : px(4.0f)).value());
    EXPECT_EQ(r().glideAngle.raw(), k.left ? INT32_MIN : 0);
    EXPECT_EQ(r().glideContacts, GlideContact::AIRBORNE);
    EXPECT_EQ(r().animation, character::ANIM_GLIDE);
    // Straight left shows the right frame mirrored.
    EXPECT_EQ(r().frame, 76);
    EXPECT_EQ(r().facingLeft(), k.left);
  }
}

TEST_F(RokkoTest, TheTickAGlideStartsInStillRunsTheNormalAirborneSteps) {
  r().status = AIRBORNE | ROLLING;
  r().jumping = 1;
  r().position = RealVec(300, 600);
  r().velocity = RealVec(0, px(-3.0f));
  s_.tick(JUMP | RIGHT);
  ASSERT_EQ(r().moveState, RokkoMove::GLIDING);
  // The glide's 4, then air control's 2 x 0.046875; the level start, then gravity.
  EXPECT_EQ(r().velocity.x.value(), px(4.09375f).value());
  EXPECT_EQ(r().velocity.y.value(), GRAVITY().value());
  EXPECT_EQ(r().position.x.value(), 300.0f + px(4.09375f).value());
  // From the next tick on the glide's own steps run: no gravity, sinking by 0.125.
  s_.tick(JUMP | RIGHT);
  EXPECT_EQ(r().velocity.y.value(), (GRAVITY() + px(0.125f)).value());
  EXPECT_EQ(r().velocity.x.value(), px(4.015625f).value());
}

TEST_F(RokkoTest, GlideTurnsAroundIn64TicksThroughZeroHorizontalSpeed) {
  r().status = AIRBORNE;
  r().velocity = RealVec(px(4.0f), 0);
  r().glideAngle = Angle(0);
  r().moveState = RokkoMove::GLIDING;
  r().groundSpeed = px(4.0f);
  r().buttonsHeld = LEFT | JUMP;
  int ticks = 0;
  while (r().glideAngle != Angle(0x80000000u) && ticks < 100) {
    r().glideControl();
    ++ticks;
    if (ticks == 32) {
      EXPECT_EQ(r().glideAngle.raw(), 0x40000000);
      EXPECT_LT(r().velocity.x.abs().value(), 1e-5f);
    }
    if (ticks == 10) {
      EXPECT_GT(r().velocity.x.value(), 0.0f);
    }
    if (ticks == 40) {
      EXPECT_LT(r().velocity.x.value(), 0.0f);
    }
  }
  EXPECT_EQ(ticks, 64);
  // Reversing half-way flips the sign and keeps the speed continuous.
  r().glideAngle = Angle(0x40000000u);
  r().buttonsHeld = RIGHT | JUMP;
  r().glideControl();
  EXPECT_EQ(r().glideAngle.raw(), static_cast<std::int32_t>(0xC2000000u));
  // Sinking towards 0.5 by 0.125 a tick.
  r().velocity.y = px(7.0f);
  r().glideControl();
  EXPECT_EQ(r().velocity.y.value(), px(6.875f).value());
  r().velocity.y = px(0.25f);
  r().glideControl();
  EXPECT_EQ(r().velocity.y.value(), px(0.375f).value());
}

TEST_F(RokkoTest, GlideSpeedBuildsUpBelowFourAlwaysAndAboveOnlyWhenStraight) {
  struct Case {
    const char* what;
    float speed;  // base units
    std::uint32_t heading;
    bool super;
    float expected;
  };
  const Case cases[] = {
      {"below 4", 2.0f, 0, false, 2.03125f},
      {"below 4, turning", 2.0f, 0x10000000u, false, 2.03125f},
      {"below 4, super", 2.0f, 0, true, 2.03125f},
      {"at 4, straight right", 4.0f, 0, false, 4.015625f},
      {"at 4, straight left, super", 4.0f, 0x80000000u, true, 4.046875f},
      {"at 4, turning, super", 4.0f, 0x10000000u, true, 4.0f},
      {"at the limit 24, super", 24.0f, 0, true, 24.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    r().status = AIRBORNE;
    r().moveState = RokkoMove::GLIDING;
    r().superForm = k.super ? 1 : 0;
    r().position = RealVec(300, 600);
    r().velocity = RealVec(0, 0);
    r().glideAngle = Angle(k.heading);
    r().groundSpeed = px(k.speed);
    r().buttonsHeld = JUMP;
    r().glideControl();
    EXPECT_EQ(r().groundSpeed.value(), px(k.expected).value());
  }
}

TEST_F(RokkoTest, GlideHalvesItsSpeedWhenAboutToRiseAboveTheStageTop) {
  // Straight right at 4: the speed becomes 4.015625 and the vertical speed 0.125 (from 0),
  // both base units; the top of the stage is 16 x SCALE = 32.
  struct Case {
    float y;
    float expected;  // base units
  } cases[] = {{31.5f, 4.015625f / 2.0f}, {31.75f, 4.015625f}, {30.0f, 4.015625f / 2.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.y);
    r().status = AIRBORNE;
    r().moveState = RokkoMove::GLIDING;
    r().superForm = 0;
    r().position = RealVec(300, k.y);
    r().velocity = RealVec(px(4.0f), 0);
    r().glideAngle = Angle(0);
    r().groundSpeed = px(4.0f);
    r().buttonsHeld = JUMP;
    r().glideControl();
    EXPECT_EQ(r().velocity.y.value(), px(0.125f).value());
    EXPECT_EQ(r().velocity.x.value(), px(k.expected).value());
    EXPECT_EQ(r().groundSpeed.value(), px(k.expected).value());
  }
}

// Jump from the floor, glide to the right with the button held until the run ends.
void jumpAndGlide(LabSession& s, int glideTicks, Buttons extra = RIGHT) {
  for (int i = 0; i < 14; ++i) s.tick(JUMP | extra);
  s.tick(extra);
  for (int i = 0; i < glideTicks; ++i) s.tick(JUMP | extra);
}

TEST_F(RokkoTest, GlidingIntoAnUprightWallGrabsIt) {
  jumpAndGlide(s_, 100);
  EXPECT_EQ(r().moveState, RokkoMove::CLIMBING);
  EXPECT_EQ(r().position.x.floor().value(), 878.0f);  // touching the wall with the glide radius
  EXPECT_EQ(r().frame, 67);
  EXPECT_EQ(r().velocity.x.value(), 0.0f);
  EXPECT_EQ(r().textureOffset.x.value(), r().position.x.value());
  EXPECT_TRUE(r().has(AIRBORNE));
}

TEST(RokkoWalls, AWallThatIsNotUprightOrTooHighLetsGo) {
  struct Case {
    const char* what;
    const char* terrain;
    std::uint8_t expected;
  };
  const Case cases[] = {
      // A right wall leaning over by ~10 degrees.
      {"leaning wall", "p 16 800 F\np 900 800 R\np 850 500 F\np 1264 500 E\n", RokkoMove::DROPPING},
      // An upright wall whose top is just above the glide's path: the floor on it is in reach.
      {"top in reach", "p 16 800 F\np 900 800 R\np 900 705 F\np 1264 705 E\n", RokkoMove::CLIMBING},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    LabSession s(lab::parseTerrain(k.terrain), CharacterChoice::Rokko, RealVec(300, 760));
    s.tick(0);
    jumpAndGlide(s, 100);
    auto& r = static_cast<Rokko&>(s.character());
    EXPECT_TRUE(r.moveState == k.expected || (k.expected == RokkoMove::DROPPING && !r.has(AIRBORNE)))
        << int(r.moveState);
    // Grabbed below the top: the centre moved down onto 11 below the top's height.
    if (k.expected == RokkoMove::CLIMBING) {
      EXPECT_EQ(r.position.y.floor().value(), 705.0f + 22.0f);
    }
  }
}

TEST(RokkoWalls, AWallWhoseTopIsOutOfReachLetsGo) {
  // Gliding right into the wall at x 900 (its top at 500), with the centre at y 510 this tick.
  // Only the lower wall probe (y + 22) meets the wall, so the wall-top probe runs: from y - 22
  // (11 x SCALE above the centre) down, just beyond the wall, a floor less than 12 x SCALE = 24
  // below it is in reach and Rokko moves down by that much; a farther one, or none, is out of
  // reach.
  struct Case {
    const char* what;
    const char* terrain;
    std::uint8_t expected;
    float yAfter;
  };
  const Case cases[] = {
      {"floor on the top, 12 below the probe",
       "p 16 800 F\np 900 800 R\np 900 500 F\np 1264 500 E\n", RokkoMove::CLIMBING, 522},
      // A thin wall with a floor beyond it, lower than the wall's top.
      {"floor 23 below the probe",
       "p 16 800 F\np 900 800 R\np 900 500 E\np 901 511 F\np 1264 511 E\n", RokkoMove::CLIMBING,
       533},
      {"floor 24 below the probe",
       "p 16 800 F\np 900 800 R\np 900 500 E\np 901 512 F\np 1264 512 E\n", RokkoMove::DROPPING,
       510},
      {"no floor beyond the wall", "p 16 800 F\np 900 800 R\np 900 500 E\n", RokkoMove::DROPPING,
       510},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    LabSession s(lab::parseTerrain(k.terrain), CharacterChoice::Rokko, RealVec(300, 760));
    s.tick(0);
    auto& r = static_cast<Rokko&>(s.character());
    r.status = AIRBORNE;
    r.moveState = RokkoMove::GLIDING;
    r.radius = RealVec(22, 22);
    r.glideAngle = Angle(0);
    r.glideContacts = GlideContact::AIRBORNE;
    r.groundSpeed = px(4.0f);
    // The sink step turns the vertical speed 0.5 into 0.375 (base units): 0.75 this tick.
    r.velocity = RealVec(px(4.0f), px(0.5f));
    r.position = RealVec(872, 510.0f - 0.75f);
    s.tick(JUMP);
    EXPECT_EQ(r.moveState, k.expected);
    EXPECT_EQ(r.position.x.floor().value(), 878.0f);  // touching the wall
    EXPECT_EQ(r.position.y.floor().value(), k.yAfter);
  }
}

TEST(RokkoSlide, GlideLandingOnLevelGroundSlidesAndStopsWhenReleased) {
  // A glide started late in the fall reaches the ground within a few ticks.
  LabSession s(lab::parseTerrain("p 16 800 F\np 1264 800 E\n"), CharacterChoice::Rokko,
               RealVec(300, 760));
  s.tick(0);
  for (int i = 0; i < 40; ++i) s.tick(JUMP | RIGHT);
  s.tick(RIGHT);
  auto& r = static_cast<Rokko&>(s.character());
  int guard = 0;
  do {
    s.tick(JUMP);
  } while (r.moveState != RokkoMove::SLIDING && guard++ < 30);
  ASSERT_EQ(r.moveState, RokkoMove::SLIDING);
  EXPECT_EQ(r.frame, 88);
  const float vx = r.velocity.x.value();
  ASSERT_GT(vx, px(0.125f).value());
  s.tick(JUMP);
  EXPECT_EQ(r.frame, 88);  // the held frame timer keeps the script still
  EXPECT_EQ(r.velocity.x.value(), (Real(vx) - px(0.125f)).value());
  EXPECT_EQ(r.position.y.floor().value() + 22.0f, 800.0f);  // on its belly: glide radius
  const float y = r.position.y.value();
  s.tick(0);
  EXPECT_EQ(r.moveState, RokkoMove::NONE);
  EXPECT_FALSE(r.has(AIRBORNE));
  EXPECT_EQ(r.controlLock, 15);
  EXPECT_EQ(r.animation, character::ANIM_GLIDE_LANDING);
  EXPECT_EQ(r.radius.y.value(), 40.0f);
  // Feet kept on the floor: the centre rises by 20 - 11 (base units).
  EXPECT_EQ(r.position.y.value(), y - px(9.0f).value());
  EXPECT_EQ(r.groundSpeed.value(), 0.0f);
}

TEST(RokkoSlide, FollowsAFloorUpTo14BelowAndDropsWhenItIsFurther) {
  // Belly on y 800 (glide radius 22, centre 778), sliding right at 3 with the button held; this
  // tick moves it by 6 pixels onto a floor 0, 27 or 28 pixels lower (14 x SCALE = 28).
  struct Case {
    const char* what;
    float x;  // after this tick's move
    std::uint8_t state;
    float y;
  };
  const Case cases[] = {
      {"level", 300, RokkoMove::SLIDING, 778},
      {"27 lower: follows it down", 750, RokkoMove::SLIDING, 805},
      {"28 lower: drops", 1000, RokkoMove::DROPPING, 778},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    LabSession s(lab::parseTerrain("p 16 800 F\np 600 800 E\n"
                                   "p 650 827 F\np 850 827 E\n"
                                   "p 900 828 F\np 1264 828 E\n"),
                 CharacterChoice::Rokko, RealVec(k.x - 6, 778));
    s.tick(0);
    auto& r = static_cast<Rokko&>(s.character());
    r.status = AIRBORNE;
    r.moveState = RokkoMove::SLIDING;
    r.radius = RealVec(22, 22);
    r.position = RealVec(k.x - 6, 778);
    r.velocity = RealVec(6, 0);
    r.groundAngle = Angle(0);
    r.animation = r.playingAnimation = character::ANIM_GLIDE;  // as the glide left them
    r.frame = 88;
    r.frameTimer = character::HOLD_FRAME_TIMER;
    s.tick(JUMP);
    EXPECT_EQ(r.position.x.value(), k.x);
    EXPECT_EQ(r.moveState, k.state);
    EXPECT_EQ(r.position.y.value(), k.y);
    EXPECT_TRUE(r.has(AIRBORNE));
    if (k.state == RokkoMove::DROPPING) {
      EXPECT_EQ(r.radius.y.value(), 40.0f);
      EXPECT_EQ(r.animation, character::ANIM_DROP);
      EXPECT_NE(r.glideContacts & GlideContact::AIRBORNE, 0u);
    } else {
      EXPECT_EQ(r.velocity.x.value(), 5.75f);
      EXPECT_EQ(r.frame, 88);
    }
  }
}

TEST_F(RokkoTest, ReleasingTheButtonWhileGlidingDrops) {
  jumpAndGlide(s_, 10);
  const float vx = r().velocity.x.value();
  s_.tick(0);
  EXPECT_EQ(r().moveState, RokkoMove::DROPPING);
  EXPECT_EQ(r().animation, character::ANIM_DROP);
  EXPECT_EQ(r().radius.y.value(), 40.0f);
  EXPECT_NEAR(r().velocity.x.value(), vx / 4.0f, 0.1f);
  int guard = 0;
  while (r().has(AIRBORNE) && guard++ < 200) s_.tick(0);
  EXPECT_EQ(r().moveState, RokkoMove::NONE);
  EXPECT_EQ(r().controlLock, 15);
  EXPECT_EQ(r().animation, character::ANIM_GLIDE_LANDING);
  EXPECT_EQ(r().position.y.floor().value() + 40.0f, 800.0f);
}

TEST_F(RokkoTest, ClimbingUpAndDownCyclesTheFramesEveryFourthTick) {
  hangOnWall(700);
  std::vector<int> frames;
  for (int i = 0; i < 26; ++i) {
    s_.tick(UP);
    frames.push_back(r().frame);
  }
  const std::vector<int> up = {67, 67, 67, 68, 68, 68, 68, 69, 69, 69, 69, 70, 70,
                               70, 70, 71, 71, 71, 71, 72, 72, 72, 72, 67, 67, 67};
  EXPECT_EQ(frames, up);
  EXPECT_EQ(r().position.y.value(), 700.0f - 26 * px(1.0f).value());
  EXPECT_EQ(r().textureOffset.y.value(), r().position.y.value());
  frames.clear();
  for (int i = 0; i < 6; ++i) {
    s_.tick(DOWN);
    frames.push_back(r().frame);
  }
  // Backwards going down, wrapping below 67 to 72.
  EXPECT_EQ(frames, (std::vector<int>{67, 72, 72, 72, 72, 71}));
  EXPECT_EQ(r().moveState, RokkoMove::CLIMBING);
}

TEST_F(RokkoTest, ClimbingDownOntoTheFloorStands) {
  hangOnWall(772);
  int ticks = 0;
  while (r().has(AIRBORNE) && ticks++ < 10) s_.tick(DOWN);
  // 2 a tick until the probe under the glide radius is inside the floor: 772 -> 780, then onto it.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(r().position.y.value(), 778.0f);
  EXPECT_FALSE(r().has(AIRBORNE));
  EXPECT_EQ(r().moveState, RokkoMove::NONE);
  EXPECT_EQ(r().animation, character::ANIM_STAND);
  EXPECT_EQ(r().groundAngle.raw(), 0);
}

TEST_F(RokkoTest, MovedSidewaysOffTheAnchorLetsGo) {
  hangOnWall(700);
  r().position.x -= 1.0f;
  s_.tick(0);
  EXPECT_EQ(r().moveState, RokkoMove::DROPPING);
  EXPECT_EQ(r().frame, 87);
  EXPECT_EQ(r().animation, character::ANIM_DROP);
}

TEST_F(RokkoTest, LedgeClimbTakesFourStepsAndStandsOnTheLastOne) {
  hangOnWall(506);
  int guard = 0;
  while (r().moveState == RokkoMove::CLIMBING && guard++ < 20) s_.tick(UP);
  ASSERT_EQ(r().moveState, RokkoMove::LEDGE_CLIMB);
  EXPECT_EQ(r().frame, 73);
  // On the ledge's height, then the first step: 3 towards the wall, 3 up (base units).
  EXPECT_EQ(r().position.y.value(), 500.0f - px(3.0f).value());
  EXPECT_EQ(r().position.x.value(), 878.0f + px(3.0f).value());
  std::vector<int> frames;
  int ticks = 0;
  while (r().moveState == RokkoMove::LEDGE_CLIMB && ticks < 40) {
    s_.tick(0);
    ++ticks;
    frames.push_back(r().frame);
  }
  EXPECT_EQ(ticks, 18);  // three more steps of 6 ticks; the last one lands in its own tick
  EXPECT_EQ(frames[5], 74);
  EXPECT_EQ(frames[11], 75);
  // The fourth step (frame 94) was applied in the last tick, which then shows the standing pose.
  EXPECT_EQ(r().climbTimer, 4);
  EXPECT_EQ(frames[17], 20);
  EXPECT_FALSE(r().has(AIRBORNE));
  EXPECT_EQ(r().animation, character::ANIM_STAND);
  EXPECT_EQ(r().position.x.value(), 878.0f + px(12.0f).value());
  EXPECT_EQ(r().position.y.value(), 500.0f - px(30.0f).value());
}

TEST_F(RokkoTest, JumpOffTheWallCurlsAndLeavesAwayFromIt) {
  hangOnWall(700);
  s_.tick(UP);
  s_.tick(JUMP);
  EXPECT_EQ(r().moveState, RokkoMove::NONE);
  EXPECT_TRUE(r().has(AIRBORNE | ROLLING));
  EXPECT_TRUE(r().facingLeft());
  EXPECT_EQ(r().jumping, 1);
  EXPECT_EQ(r().radius.y.value(), 30.0f);
  EXPECT_EQ(r().animation, character::ANIM_BALL);
  EXPECT_EQ(r().velocity.x.value(), -px(4.0f).value());
  EXPECT_EQ(r().velocity.y.value(), -px(3.5f).value());
  s_.tick(0);
  EXPECT_LT(r().position.x.value(), 878.0f);
}

TEST_F(RokkoTest, PutDownWhileGlidingSlidesInstead) {
  r().status = AIRBORNE;
  r().moveState = RokkoMove::GLIDING;
  r().touchDown();
  EXPECT_EQ(r().moveState, RokkoMove::SLIDING);
  EXPECT_TRUE(r().has(AIRBORNE));
  EXPECT_EQ(r().specialState(), RokkoMove::SLIDING);
  r().land(true, false);
  EXPECT_EQ(r().specialState(), RokkoMove::NONE);
}

TEST(RokkoBalance, TurningToTheLedgeStartsTheScriptAtPosition4) {
  // Standing on the ledge's left end, past its edge at x 900, facing away from the drop.
  LabSession s(floorAndWall(), CharacterChoice::Rokko, RealVec(890, 460));
  s.tick(0);
  s.tick(0);  // the probes find no floor under the left foot
  s.tick(0);
  auto& r = static_cast<Rokko&>(s.character());
  EXPECT_EQ(r.animation, character::ANIM_BALANCE);
  EXPECT_TRUE(r.facingLeft());
  // The stand-in script's entry 4 is its own frame, so a read from position 0 would show.
  EXPECT_EQ(r.frame, 40);
  EXPECT_EQ(r.scriptPos, 5);
}

}  // namespace
}  // namespace vk
