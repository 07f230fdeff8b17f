// SolidBlock: sides, underside and top of a block at (640, 400) with radius (64, 64) at SCALE 2
// (top 336, bottom 464, sides 576 and 704), and a moving block carrying its rider.
#include <gtest/gtest.h>

#include "stage_object_fixture.h"

namespace vk {
namespace {

using testing_support::StageObjectTest;
using namespace CharacterStatus;

class SolidBlockTest : public StageObjectTest {
 protected:
  void SetUp() override {
    StageObjectTest::SetUp();
    block = createObject<SolidBlock>(world(), RealVec(640.0f, 400.0f), 0);
    parkSecond();
  }
  SolidBlock* block = nullptr;
};

TEST_F(SolidBlockTest, SideStopsPushesOutAndSetsPushing) {
  const struct {
    const char* name;
    float x;
    float vx;
    bool facingLeft;
    float xAfter;
    std::uint32_t blocked;
    bool pushing;
  } cases[] = {
      // The left side's reach ends 86 (64 + 11 x SCALE) left of the centre: 554.
      {"into left side facing right", 560.5f, 3.0f, false, 554.5f, BLOCKED_RIGHT, true},
      {"into left side facing left", 560.5f, 3.0f, true, 554.5f, BLOCKED_RIGHT, false},
      {"touching left side", 554.0f, 0.0f, false, 554.0f, BLOCKED_RIGHT, true},
      {"into right side facing left", 721.0f, -3.0f, true, 726.0f, BLOCKED_LEFT, true},
      {"touching right side", 726.0f, 0.0f, true, 726.0f, BLOCKED_LEFT, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    block->status = 0;
    Character& p = place(0, c.x, 400.0f, false, RealVec(c.vx, 0.0f));
    p.groundSpeed = c.vx;
    if (c.facingLeft) p.status |= FACING_LEFT;
    run(*block);
    EXPECT_EQ(p.position.x.value(), c.xAfter);
    EXPECT_EQ(p.position.y.value(), 400.0f);
    EXPECT_EQ(p.status & BLOCKED_ANY, c.blocked);
    EXPECT_EQ(p.has(PUSHING), c.pushing);
    EXPECT_EQ(block->status, 1u << 16);
    if (c.vx != 0.0f) {
      EXPECT_EQ(p.velocity.x.value(), 0.0f);
      EXPECT_EQ(p.groundSpeed.value(), 0.0f);
    }
  }
  // Leaving the reach releases the side and PUSHING.
  Character& p = player(0);
  p.position.x = 500.0f;
  run(*block);
  EXPECT_EQ(block->status, 0u);
  EXPECT_FALSE(p.has(PUSHING));
}

TEST_F(SolidBlockTest, UndersidePushesRisingOrAirbornePlayersDown) {
  const struct {
    const char* name;
    bool airborne;
    float vy;
    bool pushed;
    float vyAfter;
    float groundSpeedAfter;
  } cases[] = {
      {"jumping into it", true, -5.0f, true, 0.0f, 0.0f},
      {"falling past it", true, 2.0f, true, 2.0f, 0.0f},
      {"on the ground, moving down", false, 2.0f, false, 2.0f, 1.5f},
      {"on the ground, pushed up", false, -5.0f, true, 0.0f, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A ball whose head is 4 pixels inside the bottom (464).
    Character& p = place(0, 640.0f, 0.0f, c.airborne, RealVec(0.0f, c.vy));
    p.radius = scaledRadius(character::BALL_RADIUS);
    p.position.y = 464.0f + p.radius.y.value() - 4.0f + 0.25f;
    p.groundSpeed = 1.5f;
    run(*block);
    // dy = 192 - 206 = -14, plus 4 x SCALE: pushed down by 6.
    EXPECT_EQ(p.position.y.value(), c.pushed ? 496.25f : 490.25f);
    EXPECT_EQ(p.velocity.y.value(), c.vyAfter);
    EXPECT_EQ(p.groundSpeed.value(), c.groundSpeedAfter);
    EXPECT_EQ(p.has(BLOCKED_ABOVE), c.pushed);
  }
}

TEST_F(SolidBlockTest, TopCatchesFeetWithinTwelveInsideAndWithinTheTopsOwnWidth) {
  const struct {
    float x;
    float feetInside;  // pixels below the top (336)
    bool lands;
  } cases[] = {{640.0f, 10.0f, true},  {640.0f, 23.0f, true}, {640.0f, 24.0f, false},
               {704.0f, 10.0f, true},  {705.0f, 10.0f, false}, {576.0f, 10.0f, true},
               {575.0f, 10.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.feetInside);
    block->status = 0;
    Character& p = place(0, c.x, 0.0f, true, RealVec(0.0f, 1.0f));
    p.position.y = 336.0f + c.feetInside - p.radius.y.value();
    run(*block);
    EXPECT_EQ(p.has(ON_OBJECT) && p.standingOn == block, c.lands);
    if (c.lands) {
      EXPECT_EQ(p.position.y.value() + p.radius.y.value(), 336.0f);
      EXPECT_EQ(block->status & 0xFFFFu, 1u);
    }
  }
}

TEST_F(SolidBlockTest, RiderOnTheRightEdgeStaysOnAndJumpsOnAnyTick) {
  // The top lands a player up to r = 2w (x = block x + 64): it must keep one there just as well,
  // still or carried, and a jump pressed on any tick of the stand must jump.
  const struct {
    const char* name;
    std::int32_t param;
  } cases[] = {{"resting block", 0}, {"block going up and down with oscillator 6", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = createObject<SolidBlock>(world(), RealVec(300.0f, 700.0f), c.param);
    // Lands on the very edge, then stands still until tick pressAt, where it presses jump.
    for (int pressAt = 1; pressAt <= 61; ++pressAt) {
      SCOPED_TRACE(pressAt);
      world().oscillators.reset();
      place(0, 100.0f, 100.0f, true);  // out of reach while the block takes its place
      b->status = 0;
      run(*b);
      Character& p = place(0, b->position.x.floor().value() + 64.0f + 0.5f, 0.0f, true,
                           RealVec(0.0f, 1.0f));
      p.radius = scaledRadius(character::STANDING_RADIUS);  // uncurled after the last jump
      p.jumping = 0;
      p.position.y = b->position.y.floor() - b->radius.y - p.radius.y;
      run(*b);
      ASSERT_TRUE(p.has(ON_OBJECT));
      for (int t = 1; t < pressAt; ++t) {
        tick(0);
        world().oscillators.step();
        ASSERT_TRUE(p.has(ON_OBJECT) && !p.has(AIRBORNE)) << "tick " << t;
        ASSERT_EQ(p.standingOn, b);
        ASSERT_EQ(b->status & 0xFFFFu, 1u);
        ASSERT_EQ(p.position.x.floor().value(), b->position.x.floor().value() + 64.0f);
        ASSERT_EQ(p.position.y.floor().value() + p.radius.y.value(),
                  b->position.y.floor().value() - 64.0f);
      }
      if (pressAt == 61) break;  // the whole 60-tick stand without a press
      tick(button::A);
      EXPECT_TRUE(p.has(AIRBORNE));
      EXPECT_EQ(p.jumping, 1);
      EXPECT_LT(p.velocity.y.value(), 0.0f);
      EXPECT_FALSE(p.has(ON_OBJECT));
      EXPECT_EQ(b->status & 0xFFFFu, 0u);
    }
    delete b;
  }
}

TEST_F(SolidBlockTest, MovementSettingsPickOscillatorAxisAndDirection) {
  // After 40 steps from a reset, at SCALE 2 (value = 1 + a x 40 x 41 / 2): oscillator 1 is at
  // 13.8125, 6 at 52.25 and 7 at 26.625, so their whole offsets are 13, 52 and 26. Reversed
  // offsets are taken from 48 (oscillator 1 sideways), 112 (oscillator 1 up and down) and 128.
  // The home (300.5, 700.25) keeps its fractions.
  const struct {
    std::uint32_t param;
    float x;
    float y;
  } cases[] = {
      {1, 313.5f, 700.25f},           {0x80000001u, 335.5f, 700.25f},
      {2, 352.5f, 700.25f},           {3, 326.5f, 700.25f},
      {0x80000003u, 402.5f, 700.25f}, {4, 300.5f, 687.25f},
      {0x80000004u, 300.5f, 601.25f}, {5, 300.5f, 648.25f},
      {6, 300.5f, 674.25f},           {0x80000006u, 300.5f, 598.25f},
      {0, 300.5f, 700.25f},           {0x80000000u, 300.5f, 700.25f},
      {7, 300.5f, 700.25f},           {0x8000000Fu, 300.5f, 700.25f},
  };
  place(0, 1000.0f, 100.0f, true);
  world().oscillators.reset();
  for (int i = 0; i < 40; ++i) world().oscillators.step();
  ASSERT_EQ(world().oscillators.value(1).value(), 13.8125f);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.param);
    auto* b = createObject<SolidBlock>(world(), RealVec(300.5f, 700.25f),
                                       static_cast<std::int32_t>(c.param));
    run(*b);
    EXPECT_EQ(b->position.x.value(), c.x);
    EXPECT_EQ(b->position.y.value(), c.y);
    EXPECT_EQ(b->textureOffset.x.value(), 300.5f);  // the home stays
    delete b;
  }
}

TEST_F(SolidBlockTest, TheSecondStagesBlocksSwingBetweenTheirExtremesInTheirPeriods) {
  // The three blocks of the 2X stage with the loop, over one period of their oscillator
  // (SCALE 2): 6 runs from 1 to 257 in 256 steps, 7 from 1 to 254.125 in 360, 1 from 1 to
  // 96.0625 in 312; the whole offsets run from 1 to 257, 254 and 96.
  const struct {
    std::uint32_t param;
    float homeX, homeY;
    bool vertical;
    int period;
    float low, high;  // the moving coordinate's range
  } cases[] = {
      {5, 1152, 320, true, 256, 320 - 257, 320 - 1},             // up to 63, down to 319
      {0x80000003u, 896, 320, false, 360, 896 + 128 - 254, 896 + 128 - 1},  // 770 to 1023
      {4, 640, 240, true, 312, 240 - 96, 240 - 1},               // 144 to 239
  };
  place(0, 100.0f, 100.0f, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.param);
    world().oscillators.reset();
    auto* b = createObject<SolidBlock>(world(), RealVec(c.homeX, c.homeY),
                                       static_cast<std::int32_t>(c.param));
    run(*b);
    const auto coordinate = [&] { return (c.vertical ? b->position.y : b->position.x).value(); };
    const float start = coordinate();
    EXPECT_EQ(start, c.high);  // offset 1 at the start
    float low = start;
    float high = start;
    for (int step = 1; step <= c.period; ++step) {
      world().oscillators.step();
      run(*b);
      low = coordinate() < low ? coordinate() : low;
      high = coordinate() > high ? coordinate() : high;
      ASSERT_EQ((c.vertical ? b->position.x : b->position.y).value(),
                c.vertical ? c.homeX : c.homeY);
    }
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    EXPECT_EQ(coordinate(), start);  // back where it started after one period
    delete b;
  }
}

TEST_F(SolidBlockTest, AirbornePlayerHittingASideIsStoppedButNeverHeldThere) {
  // From either side, airborne: pushed out and stopped like a grounded one, but no side bit and
  // no PUSHING, whatever was set before.
  const struct {
    const char* name;
    float x;
    float vx;
    float xAfter;
    std::uint32_t blocked;
  } cases[] = {
      {"into the left side", 560.5f, 3.0f, 554.5f, BLOCKED_RIGHT},
      {"into the right side", 721.0f, -3.0f, 726.0f, BLOCKED_LEFT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    block->status = 1u << 16;
    Character& p = place(0, c.x, 400.0f, true, RealVec(c.vx, 1.0f));
    p.groundSpeed = c.vx;
    p.status |= PUSHING | (c.vx < 0.0f ? FACING_LEFT : 0u);
    run(*block);
    EXPECT_EQ(p.position.x.value(), c.xAfter);
    EXPECT_EQ(p.velocity.x.value(), 0.0f);
    EXPECT_EQ(p.groundSpeed.value(), 0.0f);
    EXPECT_EQ(p.velocity.y.value(), 1.0f);
    EXPECT_EQ(p.status & BLOCKED_ANY, c.blocked);
    EXPECT_FALSE(p.has(PUSHING));
    EXPECT_TRUE(p.has(AIRBORNE));
    EXPECT_EQ(block->status, 0u);
  }
}

TEST_F(SolidBlockTest, RisingBlockCarriesItsRider) {
  auto* lift = createObject<SolidBlock>(world(), RealVec(300.0f, 700.0f), 5);  // up with 6
  run(*lift);
  Character& p = place(0, 300.0f, 0.0f, true, RealVec(0.0f, 1.0f));
  p.position.y = lift->position.y.floor() - lift->radius.y - p.radius.y;
  run(*lift);
  ASSERT_TRUE(p.has(ON_OBJECT));
  for (int tick = 0; tick < 60; ++tick) {
    world().oscillators.step();
    run(*lift);
    ASSERT_EQ(lift->position.y.value(), 700.0f - world().oscillators.value(6).floor().value());
    ASSERT_EQ(p.position.y.floor().value() + p.radius.y.value(),
              lift->position.y.value() - lift->radius.y.value())
        << tick;
  }
}

TEST_F(SolidBlockTest, BlockMovingSidewaysShovesAGroundedPlayer) {
  auto* pusher = createObject<SolidBlock>(world(), RealVec(300.0f, 700.0f), 2);  // right with 6
  Character& p = place(0, 406.5f, 700.0f, false);
  p.status |= FACING_LEFT;
  float x = 406.0f;
  for (int tick = 0; tick < 90; ++tick) {
    world().oscillators.step();
    run(*pusher);
    // Side reach 64 + 22: once the block gets there the player is kept touching its right side.
    const float touching = pusher->position.x.floor().value() + 86.0f;
    x = touching > x ? touching : x;
    ASSERT_EQ(p.position.x.value(), x + 0.5f) << tick;
    ASSERT_EQ(p.has(BLOCKED_LEFT), touching >= x && touching > 406.0f) << tick;
  }
  EXPECT_GT(x, 406.0f);
  EXPECT_EQ(pusher->status, 1u << 16);
  EXPECT_TRUE(p.has(PUSHING));  // facing the block
}

}  // namespace
}  // namespace vk
