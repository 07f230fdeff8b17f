// MovingPlatform: oscillator motion (and its reversed form), sinking under a player, its size;
// and every drawn object's failure without its archive.
#include <gtest/gtest.h>

#include "stage_object_fixture.h"

namespace vk {
namespace {

using testing_support::StageObjectTest;
using namespace CharacterStatus;

class MovingPlatformTest : public StageObjectTest {
 protected:
  void SetUp() override {
    StageObjectTest::SetUp();
    parkSecond();
  }
  // Drops player 1 onto the platform's top and runs the platform once.
  void landOn(MovingPlatform& m) {
    // The player is placed at the platform's centre x, falling at 1 per tick; the y set here is
    // replaced on the next line.
    Character& p = place(0, m.position.x.value(), 0.0f, true, RealVec(0.0f, 1.0f));
    // Feet are set exactly on the top: the platform's floored y, minus its half height, minus the
    // player's half height.
    p.position.y = m.position.y.floor() - m.radius.y - p.radius.y;
    run(m);
    // An ASSERT inside a void helper only returns from the helper; the calling test goes on
    // running.
    ASSERT_TRUE(p.has(ON_OBJECT));
  }
};

TEST_F(MovingPlatformTest, ReversedPlatformMovesOppositeOnOscillatorSix) {
  auto* forward = createObject<MovingPlatform>(world(), RealVec(300.0f, 400.0f), 1);
  // Setting the top bit is the only difference from the forward platform. Both read the same
  // oscillator bank.
  auto* reversed = createObject<MovingPlatform>(world(), RealVec(300.0f, 400.0f),
                                                static_cast<std::int32_t>(0x80000001u));
  for (int tick = 0; tick < 200; ++tick) {
    // The bank is stepped before the platforms run, so both read this tick's oscillator 6 value.
    world().oscillators.step();
    run(*forward);
    run(*reversed);
    const float offset = world().oscillators.value(6).floor().value();
    ASSERT_EQ(forward->position.x.value(), 300.0f + offset) << tick;
    // The reversed platform mirrors the forward one within 64 x SCALE. With an offset of 0 at
    // SCALE 2 it sits at 428 while the forward one sits at 300.
    ASSERT_EQ(reversed->position.x.value(), 300.0f + S(64.0f) - offset) << tick;
    ASSERT_EQ(forward->position.y.value(), 400.0f);
  }
}

TEST_F(MovingPlatformTest, StillPlatformSinksOverSixteenTicksAndRisesBack) {
  auto* m = createObject<MovingPlatform>(world(), RealVec(500.0f, 600.0f), 0);
  landOn(*m);
  const float rest = 600.0f;
  // The landing run adds no sink because the sink step comes first. The 15 runs here add 0x4000000
  // each, giving 0x3C000000.
  for (int tick = 1; tick < 16; ++tick) run(*m);
  EXPECT_EQ(m->sinkAngle, Angle(0x3C000000u));
  run(*m);
  EXPECT_EQ(m->sinkAngle, Angle(0x40000000u));
  // Fully sunk is 4 base pixels below rest.
  EXPECT_EQ(m->position.y.value(), rest + S(4.0f));
  // Carried down: the feet follow the top.
  EXPECT_EQ(player(0).position.y.floor().value() + player(0).radius.y.value(),
            m->position.y.floor().value() - m->radius.y.value());
  run(*m);
  EXPECT_EQ(m->position.y.value(), rest + S(4.0f));  // stays fully sunk
  // Stepping off: the tick that lets the player go still sinks (the sink step comes first),
  // then the platform rises with the sine easing and is home 16 ticks later.
  place(0, 100.0f, 100.0f, true);
  run(*m);
  // Status bit 0 marks a rider, as the standing tests check; 0 means the player was let go.
  EXPECT_EQ(m->status, 0u);
  EXPECT_EQ(m->position.y.value(), rest + S(4.0f));
  float previous = m->position.y.value();
  for (int tick = 1; tick <= 16; ++tick) {
    run(*m);
    // Each rising tick must be strictly higher on screen, with a smaller y.
    EXPECT_LT(m->position.y.value(), previous) << tick;
    previous = m->position.y.value();
  }
  EXPECT_EQ(m->position.y.value(), rest);
  EXPECT_EQ(m->sinkAngle, Angle(0));
}

TEST_F(MovingPlatformTest, VerticalPlatformFollowsItsOscillatorAndDoesNotSink) {
  // Kinds 3 and 4 move vertically, on oscillators 6 and 7.
  for (int kind : {3, 4}) {
    SCOPED_TRACE(kind);
    auto* m = createObject<MovingPlatform>(world(), RealVec(500.0f, 600.0f), kind);
    // The reset and the 40 steps give the same oscillator state for both kinds. The bank is not
    // stepped during the 20 runs, so the expected y stays fixed and any sinking would show.
    world().oscillators.reset();
    for (int i = 0; i < 40; ++i) world().oscillators.step();
    run(*m);
    landOn(*m);
    // A vertical platform rises as its oscillator value grows: y = 600 minus the floored value.
    const float expected = 600.0f - world().oscillators.value(kind == 3 ? 6 : 7).floor().value();
    for (int tick = 0; tick < 20; ++tick) run(*m);
    EXPECT_EQ(m->position.y.value(), expected);
    // baseY follows the same value, so a rider leaves no sink offset.
    EXPECT_EQ(m->baseY.value(), expected);
    EXPECT_EQ(m->sinkAngle, Angle(0));
    EXPECT_TRUE(player(0).has(ON_OBJECT));
    delete m;
  }
}

TEST_F(MovingPlatformTest, ConstructionTakesSizeFromFrameZero) {
  auto* m = createObject<MovingPlatform>(world(), RealVec(500.25f, 600.0f), 0);
  EXPECT_EQ(m->radius.x.value(), 64.0f);
  EXPECT_EQ(m->radius.y.value(), 16.0f);
  // The size comes from frame zero, while the fractional x is carried into textureOffset
  // unchanged.
  EXPECT_EQ(m->scale.x.value(), SCALE / 4.0f);
  EXPECT_EQ(m->textureOffset.x.value(), 500.25f);
  EXPECT_EQ(m->layer, 5);
}

TEST_F(MovingPlatformTest, DrawnObjectsThrowZeroWithoutTheirArchive) {
  const struct {
    std::int32_t archive;
    // Each case releases one archive, builds that archive's object, and expects construction to
    // throw the int 0.
    void (*create)(StageWorld&);
  } cases[] = {
      {MovingPlatform::ARCHIVE_ID, [](StageWorld& w) { createObject<MovingPlatform>(w, RealVec(), 0); }},
      {SolidBlock::ARCHIVE_ID, [](StageWorld& w) { createObject<SolidBlock>(w, RealVec(), 0); }},
      {Bridge::ARCHIVE_ID, [](StageWorld& w) { createObject<Bridge>(w, RealVec(), 15); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, c.archive);
    try {
      c.create(world());
      // This line is reached only if construction did not throw.
      ADD_FAILURE() << "created without its archive";
    } catch (int failure) {
      EXPECT_EQ(failure, 0);
    }
  }
}

}  // namespace
}  // namespace vk
