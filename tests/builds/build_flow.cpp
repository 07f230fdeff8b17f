// One build's whole flow through the real scene manager, headless, over the built data: every row
// of its stage menu reaches play of its own stage (not the fallback), and its attract demo runs to
// the START it injects and on to the staff roll and the licence screen. Compiled once per build
// (tests/CMakeLists.txt links each build's tables into its own program).
#include <gtest/gtest.h>

#include <filesystem>

#include "scenes/demo_step.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_fixture.h"
#include "scenes/staff_roll_scene.h"
#include "scenes/stage_menu_scene.h"
#include "scenes/stage_scene.h"
#include "stages/stage_info.h"

namespace vk {
namespace {

using testing_support::SceneFixture;

constexpr int kFadeTicks = 49;
constexpr int kStaffRollTicks = 4623;

class BuildFlowTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    std::filesystem::create_directory_symlink(VESKORUN_DATA_DIR, "data");
  }
  void TearDown() override {
    stopDemoReplays();
    SceneFixture::TearDown();
  }

  int tickUntilPhase(int phase, int limit) {
    for (int n = 1; n <= limit; ++n) {
      tick();
      if (manager().phase == phase) return n;
    }
    return -1;
  }
};

TEST_F(BuildFlowTest, EveryMenuRowReachesPlayOfItsStage) {
  const StageMenuTable& menu = stageMenuTable();
  ASSERT_GT(menu.count, 0);
  for (int row = 0; row < menu.count; ++row) {
    SCOPED_TRACE(row);
    enter(&StageSelectScene);
    ASSERT_GT(tickUntilPhase(2, 200), 0);
    for (int i = 0; i < row; ++i) tick(button::DOWN);
    tick(button::START);
    ASSERT_GT(ticksUntilLeaving(&StageSelectScene, 200), 0);
    ASSERT_EQ(manager().current, &StageScene);
    const int stage = menu.rows[row].stage;
    // Set-up and fade-in, then a second of play.
    ASSERT_GT(tickUntilPhase(2, 200), 0);
    for (int i = 0; i < 60; ++i) tick();
    ASSERT_EQ(manager().current, &StageScene) << "the stage failed";
    EXPECT_EQ(manager().phase, 2);
    EXPECT_EQ(scratch().stageIndex, stage);
    const StageBlock& block = BUILD_STAGES.blocks[stage];
    EXPECT_EQ(scratch().stageMusic & 0x0F, block.music);
    EXPECT_NE(stageWorld().players.entries[0].object, nullptr);
    ObjectHeap::clearAll();
  }
}

TEST_F(BuildFlowTest, DemoRunsToItsStartThenStaffRollThenLicence) {
  const DemoInfo& demo = BUILD_STAGES.demo;
  enter(&DemoStageScene);
  // Set-up, fade-in, play up to and including the tick START is injected on, fade-out.
  EXPECT_EQ(ticksUntilLeaving(&DemoStageScene, 20000),
            1 + kFadeTicks + demo.startInjectionFrame + 1 + kFadeTicks);
  ASSERT_EQ(manager().current, &StaffRollScene) << "the demo failed";
  EXPECT_EQ(scratch().stageIndex, demo.stageIndex);
  EXPECT_EQ(ticksUntilLeaving(&StaffRollScene, 10000), kStaffRollTicks);
  EXPECT_EQ(manager().current, &LicenceScene);
}

}  // namespace
}  // namespace vk
