// FlipLauncher at (1180, 744): the catch box, the speed threshold in each direction, the tumble it
// starts, and Vesko running over it unaffected.
#include <gtest/gtest.h>

#include "stage_object_fixture.h"
#include "stages/flip_launcher.h"

namespace vk {
namespace {

using testing_support::StageObjectTest;
using namespace CharacterStatus;

class FlipLauncherRokkoTest : public StageObjectTest {
 protected:
  FlipLauncherRokkoTest() : StageObjectTest(lab::CharacterChoice::Rokko) {}
  void SetUp() override {
    StageObjectTest::SetUp();
    parkSecond();
  }
};

class FlipLauncherVeskoTest : public StageObjectTest {};

// Each case builds a fresh launcher at (1180, 744), where param 0 faces right and 1 faces left,
// and runs it once against one placement. The cases show that the box's x range includes its left
// edge, 16 x SCALE left of the centre, but not its right edge. Its y range runs from 14 x SCALE
// above to 32 x SCALE below, both ends included. A launch also needs a grounded player moving at
// least 4 x SCALE in the facing direction.
TEST_F(FlipLauncherRokkoTest, LaunchesFromFourScaleInItsDirectionInsideTheBox) {
  const float s = SCALE;
  const struct {
    const char* name;
    std::int32_t param;
    float x, y, vx;
    bool airborne;
    bool launched;
  } cases[] = {
      {"exactly 4 x SCALE", 0, 1180.0f, 744.0f, 4.0f * s, false, true},
      {"slightly slower", 0, 1180.0f, 744.0f, 3.99f * s, false, false},
      {"standing still", 0, 1180.0f, 744.0f, 0.0f, false, false},
      {"against its direction", 0, 1180.0f, 744.0f, -6.0f * s, false, false},
      {"already airborne", 0, 1180.0f, 744.0f, 6.0f * s, true, false},
      {"left edge of the box", 0, 1180.0f - 16.0f * s, 744.0f, 5.0f * s, false, true},
      {"just left of the box", 0, 1179.9f - 16.0f * s, 744.0f, 5.0f * s, false, false},
      {"right edge excluded", 0, 1180.0f + 16.0f * s, 744.0f, 5.0f * s, false, false},
      {"highest", 0, 1180.0f, 744.0f - 14.0f * s, 5.0f * s, false, true},
      {"too high", 0, 1180.0f, 743.9f - 14.0f * s, 5.0f * s, false, false},
      {"lowest", 0, 1180.0f, 744.0f + 32.0f * s, 5.0f * s, false, true},
      {"too low", 0, 1180.0f, 744.1f + 32.0f * s, 5.0f * s, false, false},
      {"left launcher, running left", 1, 1180.0f, 744.0f, -4.0f * s, false, true},
      {"left launcher, running right", 1, 1180.0f, 744.0f, 6.0f * s, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* launcher = createObject<FlipLauncher>(world(), RealVec(1180.0f, 744.0f), c.param);
    Character& p = place(0, c.x, c.y, c.airborne, RealVec(c.vx, 0.5f));
    // These fields are preset so the checks can tell which ones the launcher overwrote: ROLLING
    // must survive a launch, and animation must go from 5 to 0.
    p.status |= ROLLING;
    p.jumping = 0;
    p.flipAngle = Angle(0);
    p.flipType = 0;
    p.animation = 5;
    run(*launcher);
    // The kick is added to the existing speed, so the right launcher at exactly 4 x SCALE ends at
    // 8 x SCALE.
    const float forward = c.param == 0 ? 4.0f * s : -4.0f * s;
    if (c.launched) {
      EXPECT_EQ(p.velocity.x.value(), c.vx + forward);
      // The upward kick is also added: 0.5 - 7 x SCALE, which is -13.5 at SCALE 2.
      EXPECT_EQ(p.velocity.y.value(), 0.5f - 7.0f * s);
      EXPECT_TRUE(p.has(AIRBORNE));
      EXPECT_TRUE(p.has(ROLLING));  // not a jump: left as it was
      EXPECT_EQ(p.jumping, 0);
      EXPECT_EQ(p.flipAngle, Angle(0x1000000u));
      EXPECT_EQ(p.flipSpeed, Angle(0x4000000u));
      EXPECT_EQ(p.flipType, 5);
      EXPECT_EQ(p.flipCount, 0);
      EXPECT_EQ(p.animation, 0);
      // Airborne now: the launcher leaves it alone until it lands.
      run(*launcher);
      EXPECT_EQ(p.velocity.x.value(), c.vx + forward);
    } else {
      // Without a launch, velocity, flipAngle and animation keep the values set above.
      EXPECT_EQ(p.velocity.x.value(), c.vx);
      EXPECT_EQ(p.flipAngle, Angle(0));
      EXPECT_EQ(p.animation, 5);
    }
    // The test owns each launcher and deletes it before the next case, so only one launcher exists
    // per case.
    delete launcher;
  }
}

TEST_F(FlipLauncherVeskoTest, VeskoIsNeverLaunched) {
  auto* launcher = createObject<FlipLauncher>(world(), RealVec(1180.0f, 744.0f), 0);
  // These speeds are 4, 8 and 24 base pixels times SCALE, all at or over the threshold that
  // launches Rokko, at the box centre. Yet this character must stay grounded.
  for (float vx : {4.0f, 8.0f, 24.0f}) {
    Character& p = place(0, 1180.0f, 744.0f, false, RealVec(vx * SCALE, 0.0f));
    run(*launcher);
    EXPECT_FALSE(p.has(AIRBORNE)) << vx;
    EXPECT_EQ(p.flipAngle, Angle(0));
  }
}

}  // namespace
}  // namespace vk
