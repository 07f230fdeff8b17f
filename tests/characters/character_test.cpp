#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "characters/vesko.h"
#include "lab_session.h"

namespace vk {
namespace {

using namespace CharacterStatus;
using lab::CharacterChoice;
using lab::LabSession;
using button::DOWN;
using button::LEFT;
using button::RIGHT;
constexpr Buttons JUMP = button::A;

// showcase2x: SCALE 2, so base values double. Level floor at y 800 (standing centre y 760),
// a 40-degree ramp rising to the right from x 700, and a 30-degree slope falling to the right.
lab::TerrainFile flatAndSlopes() {
  return lab::parseTerrain(
      "p 16 800 F\np 700 800 F\np 783.91 729.58 F\np 840 729.58 E\n"
      "p 900 500 F\np 1073.2051 600 F\np 1264 600 E\n");
}

bool hasEvent(const LabSession& s, const std::string& name) {
  const auto& e = s.events();
  return std::any_of(e.begin(), e.end(), [&](const std::string& line) {
    return line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0;
  });
}

TEST(Character, FirstUpdateSetsUpWithoutMovingOrDrawing) {
  LabSession s(flatAndSlopes(), CharacterChoice::Vesko, RealVec(300, 760));
  s.tick(RIGHT);
  Character& c = s.character();
  EXPECT_EQ(c.phase, 1);
  EXPECT_EQ(c.position.x.value(), 300.0f);
  EXPECT_EQ(c.drawFlags & DrawFlags::VISIBLE, 0u);
  EXPECT_EQ(c.radius.x.value(), 18.0f);
  EXPECT_EQ(c.radius.y.value(), 40.0f);
  EXPECT_EQ(c.kind, KIND_VESKO);
  EXPECT_EQ(c.layer, 3);
  EXPECT_EQ(c.scale.x.value(), 0.5f);
  s.tick(RIGHT);
  EXPECT_GT(c.position.x.value(), 300.0f);
  EXPECT_NE(c.drawFlags & DrawFlags::VISIBLE, 0u);
}

lab::TerrainFile flat() { return lab::parseTerrain("p 0 800 F\np 1280 800 E\n"); }

TEST(Character, AcceleratesToTopSpeedIn128TicksAndHoldsIt) {
  LabSession s(flat(), CharacterChoice::Vesko, RealVec(40, 760));
  s.tick(0);
  for (int i = 0; i < 127; ++i) s.tick(RIGHT);
  EXPECT_LT(s.character().groundSpeed.value(), 12.0f);
  s.tick(RIGHT);
  EXPECT_EQ(s.character().groundSpeed.value(), 12.0f);
  s.tick(RIGHT);
  EXPECT_EQ(s.character().groundSpeed.value(), 12.0f);
  EXPECT_EQ(s.character().animation, 0);
}

TEST(Character, BrakingSkidsOnlyWhenTheSpeedAfterBrakingIsAtLeastFour) {
  // Base units: braking removes 0.5; from 4.5 the speed after braking is 4.0 and skids.
  struct Case {
    float speed;
    bool skids;
  };
  for (const Case k : {Case{9.0f, true}, Case{8.8f, false}}) {
    LabSession s(flatAndSlopes(), CharacterChoice::Vesko, RealVec(300, 760));
    s.tick(0);
    Character& c = s.character();
    c.groundSpeed = k.speed;
    c.status |= FACING_LEFT;  // a skid faces the character the way it slides
    s.tick(LEFT);
    EXPECT_EQ(c.groundSpeed.value(), k.speed - 1.0f);
    EXPECT_EQ(hasEvent(s, "skid"), k.skids) << k.speed;
    EXPECT_EQ(c.animation == 13, k.skids);
    EXPECT_EQ(c.facingLeft(), !k.skids);
  }
  // Braking through zero gives -0.5 (scaled), not the remainder.
  LabSession s(flatAndSlopes(), CharacterChoice::Vesko, RealVec(300, 760));
  s.tick(0);
  s.character().groundSpeed = 0.6f;
  s.tick(LEFT);
  EXPECT_EQ(s.character().groundSpeed.value(), -1.0f);
}

TEST(Character, JumpRisesPerpendicularCutsShortAndLandsWhereItStarted) {
  LabSession s(flatAndSlopes(), CharacterChoice::Vesko, RealVec(300, 760));
  s.tick(0);
  s.tick(JUMP);
  Character& c = s.character();
  EXPECT_TRUE(c.has(AIRBORNE | ROLLING));
  EXPECT_EQ(c.velocity.y.value(), -13.0f);
  EXPECT_NEAR(c.velocity.x.value(), 0.0f, 1e-6f);
  EXPECT_EQ(c.radius.y.value(), 30.0f);
  EXPECT_EQ(c.position.y.value(), 770.0f);  // curled: the feet stay on the floor
  // Held: the rise follows gravity exactly; compute the apex independently.
  float y = 770.0f;
  float vy = -13.0f;
  float apex = y;
  while (vy < 0.0f) {
    y += vy;
    vy += 0.4375f;
    apex = std::min(apex, y);
  }
  float lowest = 770.0f;
  int ticks = 0;
  while (c.has(AIRBORNE) && ticks < 200) {
    s.tick(JUMP);
    lowest = std::min(lowest, c.position.y.value());
    ++ticks;
  }
  EXPECT_EQ(lowest, apex);
  EXPECT_FALSE(c.has(AIRBORNE | ROLLING));
  EXPECT_EQ(c.position.y.floor().value(), 760.0f);  // the air position's fraction is kept
  EXPECT_TRUE(hasEvent(s, "land"));

  // Releasing the button while rising faster than 4 cuts the speed to 4 (scaled: 8).
  s.tick(0);
  s.tick(JUMP);
  s.tick(0);
  EXPECT_EQ(c.velocity.y.value(), -8.0f + 0.4375f);
}

TEST(Character, JumpNeedsRoomAboveTheHead) {
  // A ceiling 10 above the head (less than 6 x SCALE = 12): the press is ignored.
  lab::TerrainFile t = lab::parseTerrain("p 16 800 F\np 1264 800 E\np 600 709 C\np 100 709 E\n");
  LabSession s(t, CharacterChoice::Vesko, RealVec(300, 760));
  s.tick(0);
  s.tick(JUMP);
  EXPECT_FALSE(s.character().has(AIRBORNE));
}

TEST(Character, SlowOnASteepRampItSlipsBackWithAControlLock) {
  LabSession s(flatAndSlopes(), CharacterChoice::Vesko, RealVec(620, 760));
  s.tick(0);
  Character& c = s.character();
  c.groundSpeed = 8.0f;
  float furthest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    s.tick(0);
    furthest = std::max(furthest, c.position.x.value());
  }
  EXPECT_TRUE(hasEvent(s, "slip"));
  EXPECT_GT(furthest, 690.0f);  // its front probe got onto the ramp
  EXPECT_LT(c.position.x.value(), furthest - 5.0f);  // and it came back down
}

TEST(Character, AtSpeedZeroOnAWallItFallsOffAtOnce) {
  LabSession s(lab::parseTerrain("p 16 800 F\np 1264 800 E\n"), CharacterChoice::Vesko,
               RealVec(300, 760));
  s.tick(0);
  Character& c = s.character();
  c.groundAngle = Angle(0xC6000000u);  // about 70 degrees
  c.slipCheck();
  EXPECT_TRUE(c.has(AIRBORNE));
  EXPECT_EQ(c.controlLock, 30);
}

TEST(Character, RollingDownASlopeGainsSpeedAndStandsUpWhenSlow) {
  LabSession s(flatAndSlopes(), CharacterChoice::Vesko, RealVec(960, 495));
  s.tick(0);
  Character& c = s.character();
  for (int i = 0; i < 3; ++i) s.tick(0);  // settle onto the 30-degree slope
  ASSERT_FALSE(c.has(AIRBORNE));
  c.groundSpeed = 3.0f;
  s.tick(DOWN);
  ASSERT_TRUE(c.has(ROLLING));
  EXPECT_TRUE(hasEvent(s, "roll"));
  const float before = c.groundSpeed.value();
  s.tick(0);
  // Slope force sin(30) x 0.3125 x SCALE, minus the roll's friction (0.046875 x SCALE / 2).
  EXPECT_NEAR(c.groundSpeed.value() - before, 0.3125f - 0.046875f, 0.01f);
}

TEST(Character, ASlowRollStandsUpWithItsFeetInPlace) {
  LabSession s(flat(), CharacterChoice::Vesko, RealVec(300, 760));
  s.tick(0);
  Character& f = s.character();
  f.groundSpeed = 2.5f;
  s.tick(DOWN);
  ASSERT_TRUE(f.has(ROLLING));
  EXPECT_EQ(f.position.y.value(), 770.0f);
  int ticks = 0;
  while (f.has(ROLLING) && ticks++ < 100) s.tick(0);
  EXPECT_EQ(f.position.y.value(), 760.0f);  // up by 5 x SCALE
  EXPECT_EQ(f.animation, 5);
  EXPECT_TRUE(hasEvent(s, "uncurl"));
}

TEST(Character, ChargedDashBuildsChargeAndReleasesAtEightPlusHalfTheCharge) {
  LabSession s(flat(), CharacterChoice::Vesko, RealVec(300, 760));
  s.tick(0);
  Character& c = s.character();
  s.tick(DOWN);
  ASSERT_EQ(c.animation, 8);
  s.tick(DOWN | button::A);  // starts the charge at 0
  EXPECT_EQ(c.forcedRoll, 1);
  EXPECT_EQ(c.dashCharge.value(), 0.0f);
  // A fresh press on each tick (alternating jump buttons): decay by a 32nd, then + 2.
  const Buttons presses[] = {button::B, button::A, button::B, button::C};
  const float expected[] = {2.0f, 3.9375f, 5.814453125f, 7.632751465f};
  for (int i = 0; i < 4; ++i) {
    s.tick(DOWN | presses[i]);
    EXPECT_EQ(c.dashCharge.value(), expected[i]);
    EXPECT_EQ(c.position.x.value(), 300.0f);
  }
  s.tick(0);
  EXPECT_EQ(c.groundSpeed.value(), 23.0f);  // (8 + floor(7.63) x 0.5) x SCALE
  EXPECT_TRUE(c.has(ROLLING));
  EXPECT_EQ(c.forcedRoll, 0);
  EXPECT_TRUE(hasEvent(s, "dash"));
  EXPECT_TRUE(hasEvent(s, "effect 4"));
}

TEST(Character, ForcedRollNeverJumpsAndNeverStops) {
  LabSession s(lab::parseTerrain("p 16 800 F\np 1264 800 E\n"), CharacterChoice::Vesko,
               RealVec(300, 760));
  s.tick(0);
  Character& c = s.character();
  c.groundSpeed = 2.5f;
  s.tick(DOWN);
  c.forcedRoll = 1;
  for (int i = 0; i < 60; ++i) s.tick(i % 2 == 0 ? JUMP : 0);
  EXPECT_FALSE(c.has(AIRBORNE));
  EXPECT_TRUE(c.has(ROLLING));
  EXPECT_GE(c.groundSpeed.abs().value(), 1.0f);
}

TEST(Character, IdleVeskoHoldsStillThenGetsUp) {
  struct Case {
    int scriptPos;
    int animation;
  };
  for (const Case k : {Case{40, 10}, Case{200, 11}}) {
    LabSession s(lab::parseTerrain("p 16 800 F\np 1264 800 E\n"), CharacterChoice::Vesko,
                 RealVec(300, 760));
    s.tick(0);
    Character& c = s.character();
    c.animation = 5;
    c.playingAnimation = 5;
    c.scriptPos = static_cast<std::int16_t>(k.scriptPos);
    c.frameTimer = 100;
    s.tick(LEFT);
    EXPECT_EQ(c.animation, k.animation);
    EXPECT_EQ(c.position.x.value(), 300.0f);
  }
}

TEST(Character, GroundSpeedIsClampedAtTheEndOfTheTick) {
  LabSession s(lab::parseTerrain("p 16 800 F\np 1264 800 E\n"), CharacterChoice::Vesko,
               RealVec(300, 760));
  s.tick(0);
  Character& c = s.character();
  c.status |= AIRBORNE;
  c.position.y = 300.0f;
  c.groundSpeed = 60.0f;
  s.tick(0);
  EXPECT_EQ(c.groundSpeed.value(), 48.0f);
  c.groundSpeed = -49.0f;
  s.tick(0);
  EXPECT_EQ(c.groundSpeed.value(), -48.0f);
}

TEST(Character, WalkingIntoAWallStopsAtItAndPushes) {
  LabSession s(lab::parseTerrain("p 16 800 F\np 600 800 FR\np 600 600 E\n"),
               CharacterChoice::Vesko, RealVec(500, 760));
  s.tick(0);
  for (int i = 0; i < 120; ++i) s.tick(RIGHT);
  Character& c = s.character();
  // Held against the wall, the speed builds up from 0 within the last pixel before the wall and
  // is stopped again whenever the probe (reach 11 x SCALE) would cross it.
  EXPECT_LT(c.groundSpeed.value(), 0.5f);
  EXPECT_TRUE(c.has(PUSHING));
  EXPECT_EQ((c.position.x + 22.0f).floor().value(), 600.0f);
  EXPECT_TRUE(hasEvent(s, "wall"));
}

TEST(Character, KeepInsideStagePutsItAtTheMarginWithZeroSpeeds) {
  LabSession s(lab::parseTerrain("p 0 800 F\np 1280 800 E\n"), CharacterChoice::Vesko,
               RealVec(20, 760));
  s.tick(0);
  Character& c = s.character();
  c.velocity.x = -5.0f;
  c.groundSpeed = -5.0f;
  c.keepInsideStage();
  EXPECT_EQ(c.position.x.value(), 32.0f);
  EXPECT_EQ(c.groundSpeed.value(), 0.0f);
  c.position.x = 1270.0f;
  c.velocity.x = 1.0f;
  c.keepInsideStage();
  EXPECT_EQ(c.position.x.value(), 1248.0f);
  EXPECT_EQ(c.velocity.x.value(), 0.0f);
}

}  // namespace
}  // namespace vk

#include "core/object_heap.h"
#include "lab_sprites.h"

namespace vk {
namespace {

TEST(Character, ConstructionFailsWithoutControllerOrArchiveAndFreesTheSlot) {
  LabSession s(lab::parseTerrain("p 0 800 F\np 1280 800 E\n"), CharacterChoice::Vesko,
               RealVec(300, 760));
  const int next = ObjectHeap::indexOf(ObjectHeap::allocate());
  EXPECT_ANY_THROW(createObject<Vesko>(RealVec(0, 0), 0, nullptr, 1));
  EXPECT_TRUE(ObjectHeap::isFree(next));
  lab::releaseCharacterSpriteSets();
  lab::LabController controller;
  EXPECT_ANY_THROW(createObject<Vesko>(RealVec(0, 0), 0, &controller, 1));
  EXPECT_TRUE(ObjectHeap::isFree(next));
  lab::registerCharacterSpriteSets();
}

}  // namespace
}  // namespace vk
