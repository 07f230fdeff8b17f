// Practice over the real played stage (showcase2x's stage 1 from the built data), driven through
// practiceTick with a key array as the main loop hands it: pause, step, slow motion, rewind, save
// states and their refusals, and that none of it acts in the attract demo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "assets/font_classes.h"
#include "scenes/demo_step.h"
#include "scenes/licence_scene.h"
#include "scenes/save_state.h"
#include "scenes/scene_fixture.h"
#include "scenes/stage_scene.h"
#include "shell/practice.h"

namespace vk {
namespace {

// Player 1: holds RIGHT, jumping (A) for 10 ticks out of every 40, from a mask per poll.
class ScriptedPad final : public Controller {
 public:
  ScriptedPad() : Controller(ControllerKind::Generic, nullptr, "Script", platform::DeviceGuid{}) {}
  bool poll() override {
    update(button::RIGHT | (polls_ % 40 < 10 ? button::A : 0));
    ++polls_;
    return true;
  }

 private:
  int polls_ = 0;
};

class PracticeTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    ASSERT_TRUE(testing_support::startHeadlessEngine());
    ASSERT_TRUE(testing_support::startScenesWith(pad, player2));
    std::filesystem::create_directory_symlink(VESKORUN_DATA_DIR, "data");
    loadProgramFont();
    resetPractice();
  }
  void TearDown() override {
    resetPractice();
    stopDemoReplays();
    testing_support::stopScenes();
    testing_support::stopHeadlessEngine();
    HeadlessRun::TearDown();
  }

  void enterStage(SceneUpdate scene) {
    SceneManager& m = SceneManager::instance();
    m.scratch->stageIndex = 1;
    testing_support::enterScene(scene, &drawBlack);
    for (int i = 0; i < 200 && m.phase != 2; ++i) pass();
    ASSERT_EQ(m.phase, 2);
  }

  // One main-loop pass with these keys down (a key pressed twice in a row must be let go between).
  void pass(std::initializer_list<int> down = {}) {
    std::uint8_t keys[256] = {};
    for (int k : down) keys[k] = 0x80;
    practiceTick(keys);
  }
  void press(int key) {
    pass({key});
  }
  std::int32_t timer() const { return SceneManager::instance().scratch->sceneTimer; }

  ScriptedPad pad;
  NullController player2;
};

TEST_F(PracticeTest, PauseHoldsTheStageAndStepRunsOneTick) {
  enterStage(&StageScene);
  const std::int32_t before = timer();
  press(practice_key::PAUSE);
  EXPECT_TRUE(practicePaused());
  for (int i = 0; i < 10; ++i) pass();
  EXPECT_EQ(timer(), before);
  press(practice_key::ADVANCE);
  EXPECT_EQ(timer(), before + 1);
  pass();
  press(practice_key::ADVANCE);
  EXPECT_EQ(timer(), before + 2);
  press(practice_key::PAUSE);  // unpaused: this pass ticks again
  EXPECT_FALSE(practicePaused());
  for (int i = 0; i < 5; ++i) pass();
  EXPECT_EQ(timer(), before + 8);
}

TEST_F(PracticeTest, SlowMotionCyclesThroughHalfAndQuarterSpeed) {
  enterStage(&StageScene);
  struct Case {
    int factor;
    int passes;
    int ticks;  // the pass that changes the speed counts as the first of the run
  };
  const Case cases[] = {{2, 12, 6}, {4, 12, 3}, {1, 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    const std::int32_t before = timer();
    press(practice_key::SLOW);
    for (int i = 1; i < c.passes; ++i) pass();
    EXPECT_EQ(practiceSlowFactor(), c.factor);
    EXPECT_EQ(timer() - before, c.ticks);
  }
}

TEST_F(PracticeTest, RewindGoesBackThroughTheVeryStatesPlayed) {
  enterStage(&StageScene);
  std::vector<std::uint64_t> seen;  // fingerprint after each pass, by the stage's frame counter
  std::vector<std::int32_t> timers;
  for (int i = 0; i < 150; ++i) {
    pass();
    seen.push_back(stateFingerprint());
    timers.push_back(timer());
  }
  ASSERT_GE(practiceRewindTicks(), 100);
  for (int back = 1; back <= 100; ++back) {
    pass({practice_key::REWIND});
    const std::size_t at = seen.size() - 1 - static_cast<std::size_t>(back);
    ASSERT_EQ(timer(), timers[at]) << back << " back";
    ASSERT_EQ(stateFingerprint(), seen[at]) << back << " back";
  }
  // Released: play goes on from there.
  pass();
  EXPECT_EQ(timer(), timers[seen.size() - 101] + 1);
}

TEST_F(PracticeTest, SavedStateLoadsBackAfterPlayMovedOn) {
  enterStage(&StageScene);
  for (int i = 0; i < 200; ++i) pass();
  // The state saved is the one on screen when the key goes down; that pass then runs its tick.
  const std::uint64_t saved = stateFingerprint();
  const std::int32_t savedTimer = timer();
  press(practice_key::SAVE);
  EXPECT_EQ(practiceMessage(), "STATE 1 SAVED");
  EXPECT_TRUE(std::filesystem::exists(stateFilePath(1, 1)));
  for (int i = 0; i < 120; ++i) pass();
  ASSERT_NE(stateFingerprint(), saved);
  press(practice_key::LOAD);
  EXPECT_EQ(practiceMessage(), "STATE 1 LOADED");
  EXPECT_EQ(timer(), savedTimer);
  EXPECT_EQ(stateFingerprint(), saved);
  EXPECT_TRUE(stageInPlay());
  pass();
  EXPECT_EQ(timer(), savedTimer + 1);
}

TEST_F(PracticeTest, RefusedStatesAreNamedOnScreenAndPlayGoesOn) {
  enterStage(&StageScene);
  for (int i = 0; i < 60; ++i) pass();
  press(practice_key::SAVE);  // slot 1: a good state to damage
  std::ifstream in(stateFilePath(1, 1), std::ios::binary);
  const std::vector<char> good{std::istreambuf_iterator<char>(in), {}};
  in.close();
  const auto write = [](int slot, const std::vector<char>& bytes) {
    std::ofstream(stateFilePath(1, slot), std::ios::binary).write(bytes.data(),
                                                                  static_cast<std::streamsize>(bytes.size()));
  };
  std::vector<char> flipped = good;
  flipped[STATE_HEADER_SIZE + 1] ^= 0x01;
  write(2, flipped);
  write(3, std::vector<char>(good.begin(), good.end() - 3));
  // slot 4 stays empty
  struct Case {
    int slot;
    const char* message;
  };
  const Case cases[] = {{2, "STATE 2 REFUSED. THE FILE IS DAMAGED"},
                        {3, "STATE 3 REFUSED. THE FILE IS CUT SHORT"},
                        {4, "STATE 4 REFUSED. THE SLOT IS EMPTY"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    pass();
    press(practice_key::NEXT_SLOT);
    ASSERT_EQ(practiceSlot(), c.slot);
    pass();
    const std::int32_t before = timer();
    const std::uint64_t state = stateFingerprint();
    press(practice_key::LOAD);
    EXPECT_EQ(practiceMessage(), c.message);
    EXPECT_TRUE(font::showsAsWritten(3, std::u16string(c.message, c.message + std::strlen(c.message)).c_str()));
    EXPECT_EQ(timer(), before);  // the refused load's pass runs no tick ...
    EXPECT_EQ(stateFingerprint(), state);
    pass();
    EXPECT_EQ(timer(), before + 1);  // ... and play goes on
  }
}

TEST_F(PracticeTest, NothingActsInTheAttractDemo) {
  enterStage(&DemoStageScene);
  const std::int32_t before = timer();
  press(practice_key::PAUSE);
  pass({practice_key::REWIND});
  press(practice_key::SLOW);
  pass();
  EXPECT_FALSE(practicePaused());
  EXPECT_EQ(practiceRewindTicks(), 0);
  EXPECT_EQ(timer(), before + 4);
  EXPECT_EQ(practiceMessage(), "");
}

}  // namespace
}  // namespace vk
