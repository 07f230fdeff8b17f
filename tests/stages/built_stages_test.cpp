// The built stages of this build (showcase2x) as the game sets them up, objects and all: a runner
// holding RIGHT from the test stage's start drops onto the bridge, is carried by its logs and
// leaves it onto the ground beyond its right post.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "characters/character.h"
#include "objects/game_object.h"
#include "stage_lab.h"
#include "stages/bridge.h"
#include "support/temp_working_directory.h"

namespace vk::lab {
namespace {

class BuiltStagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.enter();
    std::filesystem::create_directory_symlink(VESKORUN_DATA_DIR, "data");
  }
  void TearDown() override { directory_.leave(); }

 private:
  testing_support::TempWorkingDirectory directory_;
};

TEST_F(BuiltStagesTest, TestStageRunnerCrossesTheBridgeStandingOnIt) {
  StageLabOptions options;
  options.stageIndex = 0;
  StageLabSession session(options);
  const auto* runner = static_cast<const Character*>(session.world().players.entries[0].object);
  ASSERT_NE(runner, nullptr);

  // The bridge's posts stand at x 420 and 924; its logs span the gap between them.
  int onBridge = -1;
  int beyond = -1;
  for (int tick = 0; tick < 240 && beyond < 0; ++tick) {
    session.tick(button::RIGHT);
    const bool standing = runner->has(CharacterStatus::ON_OBJECT) && runner->standingOn != nullptr;
    if (onBridge < 0 && standing && dynamic_cast<const Bridge*>(runner->standingOn) != nullptr) {
      onBridge = tick;
    }
    if (onBridge >= 0 && runner->position.x.value() > 924.0f &&
        !runner->has(CharacterStatus::AIRBORNE) && !runner->has(CharacterStatus::ON_OBJECT)) {
      beyond = tick;
    }
  }
  ASSERT_GE(onBridge, 0) << "never stood on the bridge";
  EXPECT_GE(beyond, 0) << "did not reach the ground beyond the bridge; x "
                       << runner->position.x.value();
}

}  // namespace
}  // namespace vk::lab
