// One build's whole flow through the real scene manager, headless, over the built data: every row
// of its stage menu reaches play of its own stage (not the fallback), and its attract demo runs to
// the START it injects and on to the staff roll and the licence screen. Compiled once per build
// (tests/CMakeLists.txt links each build's tables into its own program).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "characters/character.h"
#include "platform/headless/headless_faults.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "support/headless_run.h"
#include "support/reported_problems.h"
#include "core/object_heap.h"
#include "scenes/demo_step.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_fixture.h"
#include "scenes/staff_roll_scene.h"
#include "scenes/title_scene.h"
#include "scenes/stage_menu_scene.h"
#include "scenes/stage_scene.h"
#include "scenes/stage_setup.h"
#include "stages/stage_info.h"

namespace vk {
namespace {

using testing_support::SceneFixture;

constexpr int kFadeTicks = 49;
constexpr int kStaffRollTicks = 4623;
constexpr int kLicenceTicks = 458;
constexpr int kTitleTicks = 927;

class BuildFlowTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    std::filesystem::create_directory_symlink(VESKORUN_DATA_DIR, "data");
    loadProgramFont();  // as the licence screen leaves it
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

// The attract loop as a person sees it without touching anything: licence, title, the build's demo
// to its injected START, staff roll, and the licence again, each scene lasting its tick count.
TEST_F(BuildFlowTest, WholeAttractLoopWithItsTickCounts) {
  const DemoInfo& demo = BUILD_STAGES.demo;
  enter(&LicenceScene, &drawLicence);
  struct Step {
    SceneUpdate scene;
    int ticks;
  };
  const Step loop[] = {
      {&LicenceScene, kLicenceTicks},
      {&TitleScene, kTitleTicks},
      {&DemoStageScene, 1 + kFadeTicks + demo.startInjectionFrame + 1 + kFadeTicks},
      {&StaffRollScene, kStaffRollTicks},
      {&LicenceScene, kLicenceTicks}};
  for (const Step& step : loop) {
    ASSERT_EQ(manager().current, step.scene);
    EXPECT_EQ(ticksUntilLeaving(step.scene, 20000), step.ticks);
  }
  EXPECT_EQ(manager().current, &TitleScene);
  EXPECT_EQ(scratch().stageIndex, demo.stageIndex);
}

// Set-up spy: whether heap slots 0..15 are all taken when the first stage object is created.
StageObjectCreator g_firstCreator = nullptr;
bool g_slotsHeld = false;
GameObject* recordSlotsThenCreate(StageWorld& world, RealVec position, std::int32_t param) {
  g_slotsHeld = true;
  for (int i = 0; i < PLAYER_TABLE_SIZE; ++i) g_slotsHeld = g_slotsHeld && !ObjectHeap::isFree(i);
  return g_firstCreator(world, position, param);
}

Character* characterIn(int slot) {
  if (ObjectHeap::isFree(slot)) return nullptr;
  return dynamic_cast<Character*>(static_cast<GameObject*>(ObjectHeap::slot(slot)));
}

// A demo whose characters drop in later: placeholders hold the lowest slots during set-up and are
// gone after it; each character enters at its frame into the next slot; only the first takes a
// PlayerTable entry; every one of them lands on the terrain and is drawn.
TEST_F(BuildFlowTest, LateDemoCharactersTakeTheReservedSlotsInTurn) {
  const DemoInfo& demo = BUILD_STAGES.demo;
  if (demo.reservedSlots == 0) GTEST_SKIP() << "this build's demo creates its cast at set-up";
  const StageBlock& block = BUILD_STAGES.blocks[demo.stageIndex];
  ASSERT_GT(block.objectCount, 0);
  const StageObjectKind firstKind = block.objects[0].kind;
  g_firstCreator = setStageObjectCreator(firstKind, &recordSlotsThenCreate);

  enter(&DemoStageScene);
  tick();
  setStageObjectCreator(firstKind, g_firstCreator);
  EXPECT_TRUE(g_slotsHeld) << "slots 0..15 were not held while the stage objects were built";
  for (int i = 0; i < demo.reservedSlots; ++i) EXPECT_TRUE(ObjectHeap::isFree(i)) << "slot " << i;

  bool landed[PLAYER_TABLE_SIZE] = {};
  bool drawn[PLAYER_TABLE_SIZE] = {};
  int entered = 0;
  while (manager().phase < 3) {
    ASSERT_EQ(manager().current, &DemoStageScene) << "the demo failed";
    tick();
    const std::int32_t frame = scratch().sceneTimer;
    for (int i = 0; i < demo.castCount; ++i) {
      if (demo.cast[i].entryFrame != frame || manager().phase != 2) continue;
      SCOPED_TRACE(frame);
      ASSERT_EQ(i, entered) << "the cast enters in table order";
      Character* c = characterIn(entered);
      ASSERT_NE(c, nullptr) << "no character in slot " << entered;
      ++entered;
    }
    for (int k = 0; k < entered; ++k) {
      const Character* c = characterIn(k);
      ASSERT_NE(c, nullptr) << "slot " << k;
      landed[k] = landed[k] || !c->has(CharacterStatus::AIRBORNE);
      drawn[k] = drawn[k] || (c->drawFlags & DrawFlags::QUEUED) != 0;
    }
  }
  EXPECT_EQ(entered, demo.castCount);
  const PlayerTable& table = stageWorld().players;
  EXPECT_EQ(table.entries[0].object, characterIn(0));
  for (int i = 1; i < PLAYER_TABLE_SIZE; ++i) EXPECT_EQ(table.entries[i].object, nullptr) << i;
  for (int k = 0; k < entered; ++k) {
    EXPECT_TRUE(landed[k]) << "character " << k << " never stood on the terrain";
    EXPECT_TRUE(drawn[k]) << "character " << k << " was never drawn";
  }
}

// The whole program (start-up, main loop, shell) over this build's data, headless, through one
// attract loop with a fault from the headless schedule (platform/headless/headless_faults.h),
// as a run with VESKORUN_HEADLESS_FAULTS meets it.
class AttractLoopFaultTest : public testing_support::HeadlessRun,
                             public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    std::filesystem::create_directory_symlink(VESKORUN_DATA_DIR, "data");
  }
  // The loop's ticks: licence, title, demo, staff roll, and on into the licence until its fade-in
  // has made the tint white.
  static std::uint32_t loopTicks() {
    const DemoInfo& demo = BUILD_STAGES.demo;
    return kLicenceTicks + kTitleTicks + 1 + kFadeTicks + demo.startInjectionFrame + 1 +
           kFadeTicks + kStaffRollTicks + 100;
  }
};

constexpr std::uint32_t kFaultTick = 600;  // on the title's attract sequence
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

TEST_P(AttractLoopFaultTest, RunsAsTheRulesSay) {
  const std::string schedule = GetParam();
  std::vector<platform::HeadlessFault> faults;
  std::string error;
  ASSERT_TRUE(platform::parseHeadlessFaults(schedule, faults, error)) << error;
  platform::scheduleHeadlessFaults(os, faults);
  if (schedule.starts_with("lose-pad")) {
    // The pad the schedule attached is player 1's controller, as a player file chooses it.
    std::filesystem::create_directory("cfg");
    std::ofstream("cfg/player1.dev", std::ios::binary)
        .write(reinterpret_cast<const char*>(platform::HEADLESS_PAD_GUID.data()), 16);
  }
  testing_support::ReportedProblems reports;
  GameOptions options;
  options.tickLimit = loopTicks();
  const int code = runGame(options);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(reports.all().empty()) << reports.all()[0];
  const auto& video = os.videoPort;
  std::vector<std::string> boxes;
  for (const auto& box : os.systemPort.boxes) boxes.push_back(box.caption + " | " + box.text);

  if (schedule.starts_with("fail-reset")) {
    // The reset fails on the first frame the device can be reset: the render error box (owned by
    // the main window), then the window closes at once, long before the loop's end.
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "Render Error! | Failed to render the frame! The program will terminate."});
    EXPECT_TRUE(os.systemPort.boxes[0].ownedByMainWindow);
    EXPECT_EQ(video.counters.resets, 1);
    EXPECT_LT(loopState().tickCounter, kFaultTick + 120);
    EXPECT_GT(loopState().tickCounter, kFaultTick);
    return;
  }
  // Every other fault leaves the loop's course as it is: all of its ticks ran, through the demo
  // and the staff roll, and the licence shows again in white (the fallback screen is green).
  EXPECT_EQ(loopState().tickCounter, loopTicks());
  EXPECT_EQ(video.counters.lastClear, kWhite);
  if (schedule.starts_with("fail-sound")) {
    EXPECT_EQ(boxes, std::vector<std::string>{"Warning! | Sound driver failed."});
    EXPECT_FALSE(os.systemPort.boxes[0].ownedByMainWindow);
    EXPECT_FALSE(os.audioPort.isOpen());
  } else {
    EXPECT_TRUE(boxes.empty());
  }
  if (schedule.starts_with("lose-device")) {
    // Lost for a second of clock: no frame is drawn meanwhile (each pass sleeps 100 ms and runs
    // at most one tick), then one reset, and drawing goes on.
    EXPECT_EQ(video.counters.resets, 1);
    EXPECT_LT(video.counters.presents, static_cast<int>(loopTicks()) - 5);
    EXPECT_GT(video.counters.presents, static_cast<int>(loopTicks()) - 30);
  }
  if (schedule.starts_with("lose-pad")) {
    // While its input is lost the pad is asked to acquire again on every tick (120 of them), and
    // it is acquired again once the input is back.
    const platform::HeadlessDevice* pad = os.inputPort.find(platform::HEADLESS_PAD_GUID);
    ASSERT_NE(pad, nullptr);
    EXPECT_GE(pad->acquireCalls, 120);
    EXPECT_EQ(video.counters.resets, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, AttractLoopFaultTest,
                         ::testing::Values("lose-device@600", "fail-reset@600", "lose-pad@600+120",
                                           "fail-sound"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c != '\0' && *c != '@'; ++c) {
                             if (*c != '-') name += *c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace vk
