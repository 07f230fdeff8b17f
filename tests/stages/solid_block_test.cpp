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
