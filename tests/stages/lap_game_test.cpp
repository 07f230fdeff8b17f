// The lap game over hand-placed players: side bits, gravity flips at the centre line, the bonus's
// growth and decay, the pay-out and its floor at 0, the demo's fixed ring count, and table order.
#include <gtest/gtest.h>

#include "objects/game_object.h"
#include "objects/stage_world.h"
#include "stages/lap_game.h"

namespace vk {
namespace {

// A player as the lap game sees it: a position and a gravity flag.
class Runner : public GameObject {
 public:
  bool isGravityReversed() override { return reversed; }
  void setGravityReversed(bool flag) override { reversed = flag; }
  bool reversed = false;
};

constexpr float kLeft = 600.0f;
constexpr float kRight = 700.0f;
constexpr float kUpper = 100.0f;
constexpr float kLower = 800.0f;

class LapGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LAP_GAME.setUp(fields);
    ASSERT_TRUE(world.players.insert(0, &runners[0]));
  }

  void tick(bool demo = false) { LAP_GAME.tick(fields, world, demo); }
  void idle(int ticks) {
    for (int i = 0; i < ticks; ++i) tick();
  }
  void place(int i, float x, float y) { runners[i].position = RealVec(x, y); }
  std::uint32_t& rings() { return *world.counters.ringCount; }

  // Runner 0 to (x, y), then one tick.
  void at(float x, float y, bool demo = false) {
    place(0, x, y);
    tick(demo);
  }
  // Runner 0 from the right side, at the top, across to the left: a top crossing.
  void topCrossing(bool demo = false) {
    at(kRight, kUpper, demo);
    at(kLeft, kUpper, demo);
  }
  // Runner 0 from the left side, at the bottom, across to the right: a bottom crossing.
  void bottomCrossing(bool demo = false) {
    at(kLeft, kLower, demo);
    at(kRight, kLower, demo);
  }

  std::uint32_t sides = 0xFFFFFFFFu;
  std::int32_t bonus = 0;
  std::int32_t factor = 0;
  LapFields fields{&sides, &bonus, &factor};
  StageWorld world;
  Runner runners[2];
};

TEST_F(LapGameTest, SetUpValues) {
  EXPECT_EQ(sides, 0u);
  EXPECT_EQ(bonus, 3);
  EXPECT_EQ(factor, 660);
}

TEST_F(LapGameTest, TopCrossingOnTick101TriplesAndBottomCrossingPays) {
  place(0, kRight, kUpper);
  idle(100);
  ASSERT_EQ(factor, 560);
  place(0, kLeft, kUpper);
  tick();  // the 101st
  EXPECT_TRUE(runners[0].reversed);
  EXPECT_EQ(bonus, 6);  // (3 x 560) >> 8
  EXPECT_EQ(sides, 1u);
  EXPECT_EQ(factor, 559);

  place(0, kLeft, kLower);
  tick();
  EXPECT_EQ(rings(), 0u);  // no crossing yet: still left
  place(0, kRight, kLower);
  tick();
  EXPECT_FALSE(runners[0].reversed);
  EXPECT_EQ(rings(), 6u);
  EXPECT_EQ(sides, 0u);
  EXPECT_EQ(factor, 558 + 420 - 1);
}

TEST_F(LapGameTest, SlowLapsGoNegativeFloorRingsAtZeroAndRestartAtOne) {
  place(0, kRight, kLower);
  idle(839);
  EXPECT_EQ(factor, -179);
  idle(1);
  EXPECT_EQ(factor, -180);
  idle(50);
  EXPECT_EQ(factor, -180);

  rings() = 2;
  place(0, kRight, kUpper);
  tick();
  place(0, kLeft, kUpper);
  tick();
  EXPECT_EQ(bonus, -3);  // (3 x -180) >> 8, rounded down
  bottomCrossing();
  EXPECT_EQ(rings(), 0u);  // 2 - 3, floored

  topCrossing();
  EXPECT_TRUE(runners[0].reversed);
  EXPECT_EQ(bonus, 1);
}

TEST_F(LapGameTest, OnlyTheSideBitChangesWithoutAFlipCrossing) {
  struct Case {
    const char* what;
    float y;
    bool reversed;
  };
  const Case cases[] = {{"lower half, normal gravity", kLower, false},
                        {"upper half, reversed gravity", kUpper, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LAP_GAME.setUp(fields);
    rings() = 10;
    runners[0].reversed = c.reversed;
    for (const float x : {kRight, kLeft, kRight, kLeft}) {
      place(0, x, c.y);
      tick();
      EXPECT_EQ(sides & 1u, x == kLeft ? 1u : 0u);
      EXPECT_EQ(runners[0].reversed, c.reversed);
    }
    EXPECT_EQ(bonus, 3);
    EXPECT_EQ(rings(), 10u);
  }
}

TEST_F(LapGameTest, DemoLeftToRightBottomCrossingSetsFiftyOneRings) {
  topCrossing(true);
  rings() = 7;
  bottomCrossing(true);
  EXPECT_EQ(rings(), LAP_DEMO_RINGS);

  // Right to left at the bottom pays the bonus, in the demo too: over the top to the left, along
  // the ceiling to the right (side bit only), down and across to the left.
  topCrossing(true);
  at(kRight, kUpper, true);
  ASSERT_TRUE(runners[0].reversed);
  at(kRight, kLower, true);
  at(kLeft, kLower, true);
  EXPECT_FALSE(runners[0].reversed);
  EXPECT_EQ(rings(), LAP_DEMO_RINGS + static_cast<std::uint32_t>(bonus));

  // Outside the demo the left-to-right crossing pays the bonus as well.
  at(kRight, kUpper);
  ASSERT_TRUE(runners[0].reversed);
  at(kLeft, kUpper);
  rings() = 0;
  bottomCrossing();
  EXPECT_EQ(rings(), static_cast<std::uint32_t>(bonus));
}

TEST_F(LapGameTest, TwoPlayersOnOneTickInTableOrder) {
  ASSERT_TRUE(world.players.insert(1, &runners[1]));
  place(0, kRight, kUpper);
  place(1, kLeft, kUpper);
  tick();
  EXPECT_EQ(sides, 2u);
  EXPECT_TRUE(runners[1].reversed);  // entry 1 crossed "from the right" at once: bit unknown
  EXPECT_EQ(bonus, (3 * 660) >> 8);
  runners[1].reversed = false;
  const std::int32_t f = factor;
  place(0, kLeft, kUpper);
  place(1, kRight, kUpper);
  tick();
  EXPECT_TRUE(runners[0].reversed);
  EXPECT_TRUE(runners[1].reversed);
  EXPECT_EQ(sides, 1u);
  const std::int32_t first = (7 * f) >> 8;
  EXPECT_EQ(bonus, (first * f) >> 8);  // the second sees the first's bonus
}

}  // namespace
}  // namespace vk
