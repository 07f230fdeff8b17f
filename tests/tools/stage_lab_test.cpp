// The stage lab over synthetic stages of this build: the stage set up as the game sets it up and
// traced per tick, another archive loaded in place of the row's, and each set-up failure named.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "lab_stage_archives.h"
#include "stage_lab.h"
#include "support/temp_working_directory.h"

namespace vk::lab {
namespace {

class StageLabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.enter();
    writeStageArchives("", std::string(VESKORUN_DATA_DIR) + "/kpa");
    std::filesystem::copy_file(std::filesystem::path(VESKORUN_DATA_DIR) / "kpa/vkx_font.kpa",
                               "data/kpa/vkx_font.kpa");
  }
  void TearDown() override { directory_.leave(); }

 private:
  testing_support::TempWorkingDirectory directory_;
};

TEST_F(StageLabTest, RunsTheStageSetUpAndTracesCharactersAndObjects) {
  StageLabOptions options;
  options.stageIndex = 2;  // the path switchers' stage: every object has its class here
  StageLabSession session(options);
  // Player 1, then the score display and the three switchers.
  std::vector<std::string> lines = session.traceLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("p0 0 72 752 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("s1 0 48 36 ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("s2 0 660 180 ", 0), 0u) << lines[2];
  // Standing on the floor of layer 0 (screen y 780) with its half height of 40 after a fall.
  for (int i = 0; i < 60; ++i) session.tick(0);
  EXPECT_EQ(session.scratch().sceneTimer, 60);
  EXPECT_EQ(session.traceLines()[0].rfind("p0 60 72 740 ", 0), 0u) << session.traceLines()[0];
  // Running right moves it along the floor.
  for (int i = 0; i < 30; ++i) session.tick(button::RIGHT);
  const GameObject* p = session.world().players.entries[0].object;
  EXPECT_GT(p->position.x.value(), 80.0f);
  EXPECT_EQ(p->position.y.value(), 740.0f);
}

TEST_F(StageLabTest, LoadsAnotherArchiveInPlaceOfTheRows) {
  std::filesystem::create_directories("elsewhere");
  std::filesystem::rename(BUILD_STAGES.stages[2].archivePath, "elsewhere/stage.kpa");
  StageLabOptions options;
  options.stageIndex = 2;
  options.archiveFile = "elsewhere/stage.kpa";
  StageLabSession session(options);
  EXPECT_NE(session.world().collision.source, nullptr);
}

TEST_F(StageLabTest, NamesWhatFailedInTheSetUp) {
  // A kind without a class in this engine: the launcher's, for this test.
  const StageObjectCreator launcher = setStageObjectCreator(StageObjectKind::FlipLauncher, nullptr);
  struct Case {
    int stageIndex;
    const char* missing;
    const char* says;
  };
  const Case cases[] = {
      {5, nullptr, "no such stage"},
      {1, nullptr, "has no class"},
      {2, "data/kpa/vkx_player_rokko.kpa", "could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    if (c.missing != nullptr) std::filesystem::remove(c.missing);
    StageLabOptions options;
    options.stageIndex = c.stageIndex;
    try {
      StageLabSession session(options);
      ADD_FAILURE() << "the set-up did not fail";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  setStageObjectCreator(StageObjectKind::FlipLauncher, launcher);
}

}  // namespace
}  // namespace vk::lab
