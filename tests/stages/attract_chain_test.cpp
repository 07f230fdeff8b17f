// The whole attract chain of this build, headless and without input: licence, title, demo stage
// (until the START its demo injects), staff roll, and the licence again, each lasting its number of
// ticks. The front-end and object archives are the built ones; the stage and character archives are
// made up, and object kinds without a class are the lab's stand-ins.
#include <gtest/gtest.h>

#include "core/object_heap.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_fixture.h"
#include "scenes/staff_roll_scene.h"
#include "scenes/title_scene.h"
#include "scenes/demo_step.h"
#include "scenes/stage_scene.h"
#include "scenes/stage_setup.h"
#include "lab_stage_archives.h"

namespace vk {
namespace {

using testing_support::SceneFixture;

class AttractChainTest : public SceneFixture {
 protected:
  void TearDown() override {
    stopDemoReplays();
    SceneFixture::TearDown();
  }
};

TEST_F(AttractChainTest, LicenceTitleDemoStaffRollAndLicenceAgainWithTheirTickCounts) {
  provideArchives({"vkx_font.kpa", "vkx_license.kpa", "vkx_title.kpa", "vkx_pselect.kpa"});
  lab::writeStageArchives("", std::string(VESKORUN_DATA_DIR) + "/kpa");
  const lab::StandInCreators standIns;
  scratch().stageIndex = 2;  // whatever the menu chose last, the demo plays its own stage

  struct Step {
    SceneUpdate scene;
    int ticks;
  };
  // Demo: set-up 1 + fade-in 49 + 1681 ticks of play (START injected at frame 1680) + fade-out 49.
  const Step chain[] = {{&LicenceScene, 458},
                        {&TitleScene, 927},
                        {&DemoStageScene, 1 + 49 + 1681 + 49},
                        {&StaffRollScene, 4623}};
  for (const Step& step : chain) {
    ASSERT_EQ(manager().current, step.scene);
    EXPECT_EQ(ticksUntilLeaving(step.scene, 6000), step.ticks);
  }
  EXPECT_EQ(manager().current, &LicenceScene);
  EXPECT_EQ(scratch().stageIndex, 1);
  EXPECT_EQ(ticksUntilLeaving(&LicenceScene, 1000), 458);
  EXPECT_EQ(manager().current, &TitleScene);
}

}  // namespace
}  // namespace vk
