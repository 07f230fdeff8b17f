// The two crossing lines: the path switcher's layer settings and the roll trigger's on and off
// crossings, each with the edge cases of sides, length, distance and airborne players.
#include <gtest/gtest.h>

#include "stage_object_fixture.h"
#include "stages/path_switcher.h"
#include "stages/roll_trigger.h"

namespace vk {
namespace {

using testing_support::StageObjectTest;
using namespace CharacterStatus;

// Lines stand at (600, 500); player 1 moves, player 2 is parked far away.
constexpr float LINE_X = 600.0f;
constexpr float LINE_Y = 500.0f;

class CrossingLineTest : public StageObjectTest {
 protected:
  void SetUp() override {
    StageObjectTest::SetUp();
    parkSecond();
  }
  Character& at(float x, float y, bool airborne = false) {
    Character& p = player(0);
    p.position = RealVec(x, y);
    p.status = (p.status & ~AIRBORNE) | (airborne ? AIRBORNE : 0u);
    return p;
  }
};

// 0x51: vertical, half length 64 x SCALE; left: collision 0, layer 3; right: collision 1, layer 1.
constexpr std::int32_t SWITCH = 0x51;
struct Layers {
  int collision;
  int drawing;
};
constexpr Layers UNTOUCHED{7, 6};
constexpr Layers LEFT{0, 3};
constexpr Layers RIGHT{1, 1};

TEST_F(CrossingLineTest, PathSwitcherEdgeCases) {
  const float s = SCALE;
  struct Step {
    float x, y;
    bool airborne;
    Layers expect;
  };
  const struct {
    const char* name;
    std::int32_t param;
    std::vector<Step> steps;  // the first step is the creation tick
  } cases[] = {
      {"created on the left gets the left", SWITCH, {{590, 500, false, LEFT}}},
      {"created on the right gets the right", SWITCH, {{610, 500, false, RIGHT}}},
      {"created on the line gets nothing", SWITCH, {{600, 500, false, UNTOUCHED}}},
      {"the line itself is the second side", SWITCH,
       {{590, 500, false, LEFT}, {600, 500, false, RIGHT}}},
      // The flag has flipped: moving within the length on the same side is no crossing.
      {"crossing beyond the end flips the flag only", SWITCH,
       {{590, 500, false, LEFT}, {610, 500 + 66 * s, false, LEFT}, {615, 500, false, LEFT},
        {590, 500, false, LEFT}, {610, 500, false, RIGHT}}},
      {"back within the length applies the first side", SWITCH,
       {{610, 500, false, RIGHT}, {590, 500 - 66 * s, false, RIGHT}, {610, 500, false, RIGHT},
        {590, 500, false, LEFT}}},
      {"the along range includes its start, not its end", SWITCH,
       {{590, 500 - 64 * s, false, LEFT}, {610, 500 + 64 * s, false, LEFT}}},
      {"placed 64 x SCALE beyond the line is not switched", SWITCH,
       {{590, 500, false, LEFT}, {600 + 64 * s, 500, false, LEFT}, {590, 500, false, LEFT}}},
      {"just under 64 x SCALE beyond is switched", SWITCH,
       {{590, 500, false, LEFT}, {599 + 64 * s, 500, false, RIGHT}}},
      {"ground only: jumping across and landing is not switched", SWITCH | 0x80,
       {{590, 500, false, LEFT}, {610, 500, true, LEFT}, {620, 500, false, LEFT},
        {590, 500, false, LEFT}, {610, 500, false, RIGHT}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Character& p = player(0);
    p.collisionLayer = UNTOUCHED.collision;
    p.layer = UNTOUCHED.drawing;
    auto* line = createObject<PathSwitcher>(world(), RealVec(LINE_X, LINE_Y), c.param);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      at(step.x, step.y, step.airborne);
      run(*line);
      EXPECT_EQ(p.collisionLayer, step.expect.collision);
      EXPECT_EQ(p.layer, step.expect.drawing);
    }
    delete line;
  }
}

TEST_F(CrossingLineTest, PathSwitcherWideLayerBytes) {
  // Horizontal line; bytes 8..23 and 24..30: above -> collision 5, layer 2; below -> 9, layer 6.
  const auto param = static_cast<std::int32_t>(0x88000004u | (5u << 8) | (9u << 16) | (2u << 24) |
                                               (6u << 28));
  auto* line = createObject<PathSwitcher>(world(), RealVec(LINE_X, LINE_Y), param);
  at(LINE_X, LINE_Y - 10);
  run(*line);
  EXPECT_EQ(player(0).collisionLayer, 5);
  EXPECT_EQ(player(0).layer, 2);
  at(LINE_X, LINE_Y + 10);
  run(*line);
  EXPECT_EQ(player(0).collisionLayer, 9);
  EXPECT_EQ(player(0).layer, 6);
}

// Roll trigger state after a step: rolling, forcedRoll, ground speed.
struct RollState {
  bool rolling;
  int forcedRoll;
};

TEST_F(CrossingLineTest, RollTriggerOnAndOffCrossings) {
  struct Step {
    float x;
    RollState expect;
  };
  const struct {
    const char* name;
    std::int32_t param;
    std::vector<Step> steps;  // on the trigger's y; the first step is the creation tick
  } cases[] = {
      // Created on the off side: the first tick is an off crossing.
      {"0x00: right is on, left is off", 0x00,
       {{590, {false, 0}}, {610, {true, 1}}, {590, {true, 0}}}},
      {"0x08: left is on, right is off", 0x08,
       {{610, {false, 0}}, {590, {true, 1}}, {610, {true, 0}}}},
      {"created on the on side rolls at once", 0x00, {{610, {true, 1}}}},
      {"created on the line does nothing", 0x00, {{600, {false, 5}}}},
      {"bit 4 curls but never changes forcedRoll", 0x10,
       {{590, {false, 5}}, {610, {true, 5}}, {590, {true, 5}}}},
      {"bit 6 locks steering", 0x40, {{590, {false, 0}}, {610, {true, -127}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Character& p = player(0);
    p.status = 0;
    p.radius = scaledRadius(character::STANDING_RADIUS);
    p.forcedRoll = 5;
    p.animation = 5;
    auto* trigger = createObject<RollTrigger>(world(), RealVec(LINE_X, LINE_Y), c.param);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      const bool wasRolling = p.has(ROLLING);
      const int effects = effectsPlayed(2);
      at(step.x, LINE_Y + 0.5f);
      run(*trigger);
      EXPECT_EQ(p.has(ROLLING), step.expect.rolling);
      EXPECT_EQ(p.forcedRoll, step.expect.forcedRoll);
      if (step.expect.rolling && !wasRolling) {
        // Curled with the feet kept: 20 - 15 base pixels lower, fraction kept.
        EXPECT_EQ(p.position.y.value(), LINE_Y + 0.5f + (40.0f - 30.0f));
        EXPECT_EQ(p.radius.y.value(), 30.0f);
        EXPECT_EQ(p.animation, 2);
        EXPECT_EQ(effectsPlayed(2), effects + 1);
      } else {
        EXPECT_EQ(p.position.y.value(), LINE_Y + 0.5f);
        EXPECT_EQ(effectsPlayed(2), effects);
      }
    }
    delete trigger;
  }
}

TEST_F(CrossingLineTest, RollTriggerAlreadyRollingOnlyGetsForcedRoll) {
  auto* trigger = createObject<RollTrigger>(world(), RealVec(LINE_X, LINE_Y), 0);
  Character& p = at(590, LINE_Y);
  run(*trigger);
  p.status |= ROLLING;
  p.radius = RealVec(3.0f, 4.0f);
  p.forcedRoll = 0;
  const int effects = effectsPlayed(2);
  at(610, LINE_Y);
  run(*trigger);
  EXPECT_EQ(p.forcedRoll, 1);
  EXPECT_EQ(p.position.y.value(), LINE_Y);
  EXPECT_EQ(p.radius.y.value(), 4.0f);
  EXPECT_EQ(effectsPlayed(2), effects);
}

TEST_F(CrossingLineTest, RollTriggerOutsideTheLengthOrAirborneFlipsTheFlagOnly) {
  const float s = SCALE;
  const struct {
    const char* name;
    std::int32_t param;
    float y;
    bool airborne;
  } cases[] = {{"beyond the end", 0x00, LINE_Y + 64 * s, false},
               {"airborne, ground only", 0x80, LINE_Y, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Character& p = player(0);
    p.status = 0;
    p.forcedRoll = 0;
    auto* trigger = createObject<RollTrigger>(world(), RealVec(LINE_X, LINE_Y), c.param);
    at(590, c.y);
    run(*trigger);
    at(610, c.y, c.airborne);
    run(*trigger);
    EXPECT_FALSE(p.has(ROLLING));
    at(615, LINE_Y);  // still on the on side: no new crossing
    run(*trigger);
    EXPECT_FALSE(p.has(ROLLING));
    at(590, LINE_Y);
    run(*trigger);
    at(610, LINE_Y);  // the next on crossing acts
    run(*trigger);
    EXPECT_TRUE(p.has(ROLLING));
    EXPECT_EQ(p.forcedRoll, 1);
    delete trigger;
  }
}

TEST_F(CrossingLineTest, RollTriggerSpeedAndWallSettings) {
  const float s = SCALE;
  // An airborne player moving at (3, 2) with ground speed 3 crosses the line from `from` to `to`
  // (x for a vertical line, y for a horizontal one); the first tick is the creation tick.
  const struct {
    const char* name;
    std::int32_t param;
    float from, to;
    bool airborne;
    std::uint32_t angle;
    float groundSpeed;
    float vx;
    int forcedRoll;
  } cases[] = {
      {"vertical, bit 6, on moving right", 0x40, 590, 610, true, 0, 5.5f * s, 3, -127},
      {"vertical, bit 6, on moving left", 0x48, 610, 590, true, 0, -5.5f * s, 3, -127},
      {"horizontal, bit 6: no speed", 0x44, 490, 510, true, 0, 3, 3, -127},
      {"horizontal, bit 5, on moving down: on a wall, stopped", 0x24, 490, 510, false, 0x40000000u,
       0, 0, 1},
      {"horizontal, bit 5, on moving up: on a wall, moving", 0x2C, 510, 490, false, 0x40000000u, 3,
       3, 1},
      {"vertical, bit 5: no wall", 0x20, 590, 610, true, 0, 3, 3, 1},
      {"horizontal, bits 4 and 5: rolls only", 0x34, 490, 510, true, 0, 3, 3, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool horizontal = (c.param & 0x04) != 0;
    auto* trigger = createObject<RollTrigger>(world(), RealVec(LINE_X, LINE_Y), c.param);
    Character& p = player(0);
    p.status = 0;
    p.radius = scaledRadius(character::STANDING_RADIUS);
    p.forcedRoll = 5;
    p.groundAngle = Angle(0);
    for (float pos : {c.from, c.to}) {
      at(horizontal ? LINE_X : pos, horizontal ? pos : LINE_Y, true);
      p.velocity = RealVec(3.0f, 2.0f);
      p.groundSpeed = 3.0f;
      run(*trigger);
      ASSERT_FALSE(p.has(ROLLING) && pos == c.from);  // the creation tick is the off crossing
    }
    EXPECT_TRUE(p.has(ROLLING));
    EXPECT_EQ(p.has(AIRBORNE), c.airborne);
    EXPECT_EQ(p.groundAngle, Angle(c.angle));
    EXPECT_EQ(p.groundSpeed.value(), c.groundSpeed);
    EXPECT_EQ(p.velocity.x.value(), c.vx);
    EXPECT_EQ(p.velocity.y.value(), 2.0f);
    EXPECT_EQ(p.forcedRoll, c.forcedRoll);
    delete trigger;
  }
}

}  // namespace
}  // namespace vk
