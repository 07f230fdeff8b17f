// Standing on stage objects, through a still moving platform: landing tolerances, players moving
// up, walking off the edge, and being carried.
#include <gtest/gtest.h>

#include "stage_object_fixture.h"
#include "stages/object_standing.h"

namespace vk {
namespace {

using testing_support::StageObjectTest;
using namespace CharacterStatus;

// A still platform at (400, 500): radius (64, 16) at SCALE 2, top at 484.
class ObjectStandingTest : public StageObjectTest {
 protected:
  void SetUp() override {
    StageObjectTest::SetUp();
    // Param 0 gives a still platform, so only the standing rules move the player.
    platform = createObject<MovingPlatform>(world(), RealVec(400.0f, 500.0f), 0);
    parkSecond();
  }
  // The top is taken from the floored y: 500 - 16 = 484 here.
  float top() const { return platform->position.y.floor().value() - platform->radius.y.value(); }
  float feet(const Character& p) const { return p.position.y.floor().value() + p.radius.y.value(); }
  bool standsOn(const Character& p) const {
    // Standing needs all three: the player's ON_OBJECT flag, its back pointer, and bit 0 of the
    // platform's status.
    return p.has(ON_OBJECT) && p.standingOn == platform && (platform->status & 1u) != 0;
  }
  // Player 1 falling with its feet `above` pixels above the top (negative: inside).
  Character& dropAt(float x, float above, float vy = 1.0f) {
    Character& p = place(0, x, 0.0f, true, RealVec(0.0f, vy));
    // Feet end up `above` pixels over the top; a negative value puts them inside the platform.
    p.position.y = top() - above - p.radius.y.value();
    return p;
  }

  MovingPlatform* platform = nullptr;
};

TEST_F(ObjectStandingTest, LandsWithinFourAboveAndTwelveInside) {
  const struct {
    float feetAbove;  // base pixels
    bool lands;
  } cases[] = {{4.0f, true}, {5.0f, false}, {0.0f, true}, {-12.0f, true}, {-13.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feetAbove);
    // Status is cleared because the previous case may have left the platform marked as carrying.
    platform->status = 0;
    Character& p = dropAt(400.0f, S(c.feetAbove));
    run(*platform);
    EXPECT_EQ(standsOn(p), c.lands);
    if (c.lands) {
      // A catch snaps the feet to the top, clears AIRBORNE, stops vertical speed, and levels the
      // ground angle.
      EXPECT_EQ(feet(p), top());
      EXPECT_FALSE(p.has(AIRBORNE));
      EXPECT_EQ(p.velocity.y.value(), 0.0f);
      EXPECT_EQ(p.groundAngle, Angle(0));
    }
  }
}

TEST_F(ObjectStandingTest, PlayerInPhaseThreeOrLaterIsNotCaught) {
  const struct {
    std::uint8_t phase;
    bool lands;
  } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.phase));
    platform->status = 0;
    Character& p = dropAt(400.0f, -S(6.0f));  // feet 6 x SCALE inside the top
    const float y = p.position.y.value();
    p.phase = c.phase;
    run(*platform);
    EXPECT_EQ(standsOn(p), c.lands);
    // A catch lifts the player by the 6 x SCALE it was sunk; a miss leaves y as placed.
    EXPECT_EQ(p.position.y.value(), c.lands ? y - S(6.0f) : y);
    EXPECT_EQ(p.has(AIRBORNE), !c.lands);
    p.phase = 1;
  }
}

TEST_F(ObjectStandingTest, PlayerMovingUpIsNeverCaught) {
  for (float above : {4.0f, 0.0f, -8.0f}) {
    SCOPED_TRACE(above);
    // The player moves upward at -0.25 and is never caught, whether above, on or inside the top,
    // and the platform stays unmarked.
    Character& p = dropAt(400.0f, S(above), -0.25f);
    run(*platform);
    EXPECT_FALSE(p.has(ON_OBJECT));
    EXPECT_EQ(platform->status, 0u);
  }
}

TEST_F(ObjectStandingTest, StaysOnUpToTheEdgeAndFallsOffAtTwiceTheHalfWidth) {
  // r = (w + floor(x)) - floor(platform x) with w = 64: r = 127 at x 463, r = 128 at x 464.
  const struct {
    float x;
    bool stays;
  } cases[] = {{463.75f, true}, {464.0f, false}, {336.0f, true}, {335.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    platform->status = 0;
    Character& p = dropAt(400.0f, 0.0f);
    run(*platform);
    ASSERT_TRUE(standsOn(p));
    // Only x moves; the feet stay level with the top.
    p.position.x = c.x;
    run(*platform);
    EXPECT_EQ(standsOn(p), c.stays);
    EXPECT_EQ(p.has(AIRBORNE), !c.stays);
    EXPECT_EQ(p.has(ON_OBJECT), c.stays);
  }
}

TEST_F(ObjectStandingTest, CarryMovesByTheObjectsWholePixelsKeepingTheFraction) {
  Character& p = dropAt(400.25f, 0.0f);
  run(*platform);
  ASSERT_TRUE(standsOn(p));
  const float startX = p.position.x.value();
  platform->position.x = 403.5f;  // moved right by 3 whole pixels since 400
  // The carry is given the old x of 400 and moves the player by floor(403.5) - floor(400) = 3. So
  // 400.25 becomes 403.25, and the .25 is kept.
  carry(*platform, entry(0), platform->radius.y, Real(400.0f));
  EXPECT_EQ(p.position.x.value(), startX + 3.0f);
  EXPECT_EQ(feet(p), top());
}

TEST_F(ObjectStandingTest, AttachingElsewhereReleasesTheFirstObject) {
  // This second platform sits 20 pixels lower.
  auto* other = createObject<MovingPlatform>(world(), RealVec(400.0f, 520.0f), 0);
  Character& p = dropAt(400.0f, 0.0f);
  run(*platform);
  ASSERT_TRUE(standsOn(p));
  // Attaching to another object clears the first one's status, marks the new one, and repoints
  // standingOn.
  attach(*other, entry(0));
  EXPECT_EQ(platform->status, 0u);
  EXPECT_EQ(other->status, 1u);
  EXPECT_EQ(p.standingOn, other);
}

}  // namespace
}  // namespace vk
