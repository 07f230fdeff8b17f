// Practice over the real played stage (showcase2x's stage 1 from the built data), driven through
// practiceTick with the keys as the main loop's key events leave them: pause, step, slow motion,
// rewind, save states and their refusals, the sound while paused, and that none of it acts in the
// attract demo. Then whole headless runs of the program with key events at given times: taps
// shorter than a tick, and a load whose keyboard recording replays to the play shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "assets/font_classes.h"
#include "input/recording.h"
#include "audio/sound_system.h"
#include "scenes/demo_step.h"
#include "scenes/licence_scene.h"
#include "scenes/save_state.h"
#include "scenes/scene_fixture.h"
#include "scenes/stage_scene.h"
#include "shell/main_loop.h"
#include "shell/practice.h"
#include "shell/startup.h"
#include "support/headless_run.h"
#include "support/test_sounds.h"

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
    std::filesystem::create_directory("data");
    std::filesystem::create_directory_symlink(std::filesystem::path(VESKORUN_DATA_DIR) / "kpa",
                                              "data/kpa");
    loadProgramFont();
    resetPractice();
  }
  void TearDown() override {
    SoundSystem::shutdownSound();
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
    std::bitset<256> now;
    for (int k : down) now.set(static_cast<std::size_t>(k));
    for (int k = 1; k < 256; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (now.test(i) && !down_.test(i)) keys_.keyDown(k);
      if (!now.test(i) && down_.test(i)) keys_.keyUp(k);
    }
    down_ = now;
    practiceTick(keys_.take());
  }
  void press(int key) {
    pass({key});
  }
  std::int32_t timer() const { return SceneManager::instance().scratch->sceneTimer; }

  // Every track a test track of 100000 frames and every effect a short ramp, sound started.
  static void startTestSound() {
    static const std::vector<std::uint8_t> track = testing_support::makeTrack(100000);
    for (const SoundSystem::Track& t : SoundSystem::TRACKS) testing_support::writeFile(t.file, track);
    for (const char* effect : SoundSystem::EFFECTS) {
      testing_support::writeFile(effect, testing_support::makeEffect(2000));
    }
    ASSERT_TRUE(SoundSystem::startSound());
  }

  ScriptedPad pad;
  NullController player2;

 private:
  PracticeKeyQueue keys_;
  std::bitset<256> down_;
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

// A pause holds the music and the effects where they are, the window's own pause and resume
// meanwhile included; ticks advanced while paused move the music on unheard (a sixtieth of a
// second of 44.1 kHz 16-bit stereo each, 2940 bytes); going on plays from there.
TEST_F(PracticeTest, PauseHoldsTheSoundAndGoesOnFromWhereTheTicksLeftIt) {
  startTestSound();
  enterStage(&StageScene);
  for (int i = 0; i < 20; ++i) pass();
  platform::HeadlessAudio& port = os.audioPort;
  const SoundSystem::MusicState playing = SoundSystem::musicState();
  ASSERT_GE(playing.track, 0);
  ASSERT_TRUE(playing.playing);
  const platform::AudioHandle track = SoundSystem::trackHandle(playing.track);
  port.pull(4410);
  const std::uint64_t heldAt = port.position(track);
  ASSERT_GT(heldAt, playing.position);

  press(practice_key::PAUSE);
  EXPECT_TRUE(port.paused());
  const std::vector<std::int16_t> whilePaused = port.pull(4410);
  EXPECT_TRUE(std::all_of(whilePaused.begin(), whilePaused.end(), [](std::int16_t v) { return v == 0; }));
  EXPECT_EQ(port.position(track), heldAt);
  // The window deactivated and activated again: the game is still paused, and so is its sound.
  SoundSystem::pauseAll();
  SoundSystem::resumeAll();
  EXPECT_TRUE(port.paused());
  for (int i = 0; i < 3; ++i) {
    pass();
    press(practice_key::ADVANCE);
  }
  EXPECT_TRUE(port.paused());
  EXPECT_EQ(SoundSystem::musicState().position, heldAt + 3 * 2940);

  pass();
  press(practice_key::PAUSE);
  EXPECT_FALSE(port.paused());
  EXPECT_TRUE(port.isPlaying(track));
  EXPECT_EQ(port.position(track), heldAt + 3 * 2940);
  EXPECT_EQ(port.volume(track), playing.volume);
}

// Slow motion leaves the sound alone: the music keeps its own speed.
TEST_F(PracticeTest, SlowMotionKeepsTheMusicPlaying) {
  startTestSound();
  enterStage(&StageScene);
  const SoundSystem::MusicState playing = SoundSystem::musicState();
  ASSERT_GE(playing.track, 0);
  press(practice_key::SLOW);
  pass();
  EXPECT_FALSE(os.audioPort.paused());
  EXPECT_FALSE(SoundSystem::quiet());
  const platform::AudioHandle track = SoundSystem::trackHandle(playing.track);
  const std::uint64_t before = os.audioPort.position(track);
  os.audioPort.pull(4410);
  EXPECT_EQ(os.audioPort.position(track), before + 4410 * 4);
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

// Whole headless runs of the program with stage 1 started at once and the practice log on. The
// practice keys arrive as the window's key events and the game's keys as the keyboard's state, at
// given times of the run's clock (seconds from the start of the run).
class PracticeRunTest : public testing_support::HeadlessRun {
 protected:
  static constexpr int kRight = 0xCD;  // the default bindings' arrows and A key
  static constexpr int kLeft = 0xCB;
  static constexpr int kJump = 0x1E;

  void SetUp() override {
    HeadlessRun::SetUp();
    std::filesystem::create_directory_symlink(VESKORUN_DATA_DIR, "data");
    start_ = os.systemPort.seconds();
  }
  void TearDown() override {
    resetPractice();
    HeadlessRun::TearDown();
  }

  // A practice key goes down and comes up again `length` seconds later.
  void tap(int key, double at, double length = 0.004) {
    os.videoPort.scheduleEvent(start_ + at, {platform::EventType::KeyDown, key});
    os.videoPort.scheduleEvent(start_ + at + length, {platform::EventType::KeyUp, key});
  }
  // A game key held down on the keyboard from one time to another.
  void hold(int key, double from, double to) {
    os.videoPort.scheduleAction(start_ + from, [this, key] { os.inputPort.devices[0].keys[key] = 0x80; });
    os.videoPort.scheduleAction(start_ + to, [this, key] { os.inputPort.devices[0].keys[key] = 0; });
  }

  // Runs the program for the given ticks; returns the practice log's lines.
  std::vector<std::string> run(std::uint32_t ticks, std::vector<std::uint8_t> replay = {}) {
    std::FILE* log = std::tmpfile();
    EXPECT_NE(log, nullptr);
    resetPractice();
    setPracticeLog(log);
    GameOptions options;
    options.settings = SettingsChoice::Window;
    options.stage = 1;
    options.tickLimit = ticks;
    options.replay = std::move(replay);
    EXPECT_EQ(runGame(options), 0);
    setPracticeLog(nullptr);
    std::rewind(log);
    std::vector<std::string> lines;
    char line[256];
    while (std::fgets(line, sizeof line, log) != nullptr) {
      lines.emplace_back(line, std::strcspn(line, "\n"));
    }
    std::fclose(log);
    return lines;
  }

  double start_ = 0.0;
};

// A shown tick's line split up; tick -1 for any other line.
struct Shown {
  int tick = -1;
  std::string state;
};

Shown shown(const std::string& line) {
  Shown s;
  char state[17] = {};
  if (std::sscanf(line.c_str(), "tick %d state %16s", &s.tick, state) != 2) return Shown{};
  s.state = state;
  return s;
}

std::size_t lineIndex(const std::vector<std::string>& lines, const std::string& ending) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() >= ending.size() &&
        lines[i].compare(lines[i].size() - ending.size(), ending.size(), ending) == 0) {
      return i;
    }
  }
  return lines.size();
}

// Taps of a few milliseconds, all between two ticks, each count: a pause, three steps (two of
// them tapped within one tick), one tick back and going on.
TEST_F(PracticeRunTest, TapsShorterThanATickCount) {
  tap(practice_key::PAUSE, 2.0);
  tap(practice_key::ADVANCE, 2.3);
  tap(practice_key::ADVANCE, 2.5, 0.002);
  tap(practice_key::ADVANCE, 2.505, 0.002);
  tap(practice_key::REWIND, 2.7, 0.003);
  tap(practice_key::PAUSE, 3.0, 0.001);
  const std::vector<std::string> lines = run(240);
  const std::size_t paused = lineIndex(lines, " PAUSED");
  ASSERT_LT(paused + 7, lines.size());
  int t = 0;
  ASSERT_EQ(std::sscanf(lines[paused].c_str(), "tick %d PAUSED", &t), 1);
  const std::string third = shown(lines[paused + 3]).state;
  const std::vector<std::string> expected = {
      "tick " + std::to_string(t + 1) + " state " + shown(lines[paused + 1]).state,
      "tick " + std::to_string(t + 2) + " state " + shown(lines[paused + 2]).state,
      "tick " + std::to_string(t + 3) + " state " + third,
      "tick " + std::to_string(t + 3) + " REWIND",
      "tick " + std::to_string(t + 2) + " state " + shown(lines[paused + 2]).state,
      "tick " + std::to_string(t + 2) + " REWIND LET GO",
      "tick " + std::to_string(t + 2) + " GOING ON",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(paused) + 1,
                                     lines.begin() + static_cast<std::ptrdiff_t>(paused) + 8),
            expected);
  EXPECT_FALSE(practicePaused());
}

// Record, save, play on, load, play on and end: the run's keyboard recording, replayed, goes
// through the very states the player saw last at each tick, so those after the load and not the
// ones the load took back.
TEST_F(PracticeRunTest, TheRecordingOfALoadedRunReplaysToWhatWasShown) {
  hold(kRight, 1.0, 2.1);
  hold(kJump, 1.5, 1.7);
  tap(practice_key::SAVE, 2.0);
  hold(kLeft, 2.2, 3.4);
  hold(kJump, 2.8, 3.0);
  tap(practice_key::LOAD, 3.5);
  hold(kRight, 3.7, 5.5);
  hold(kJump, 4.2, 4.5);
  const std::vector<std::string> played = run(390);
  const std::size_t saved = lineIndex(played, " STATE 1 SAVED");
  const std::size_t loaded = lineIndex(played, " STATE 1 LOADED");
  ASSERT_LT(saved, loaded);
  ASSERT_LT(loaded, played.size());

  std::map<int, std::string> last;       // what the player saw last at each stage tick
  std::map<int, std::string> takenBack;  // the states the load took back
  for (std::size_t i = 0; i < played.size(); ++i) {
    const Shown s = shown(played[i]);
    if (s.tick < 0) continue;
    last[s.tick] = s.state;
    if (i > saved && i < loaded) takenBack[s.tick] = s.state;
  }
  ASSERT_GT(takenBack.size(), 60u);
  int differ = 0;
  for (const auto& [tick, state] : takenBack) differ += last.count(tick) != 0 && last[tick] != state;
  ASSERT_GT(differ, 30);  // the play after the load went elsewhere

  std::vector<std::string> recordings;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() == ".VKR") recordings.push_back(entry.path().string());
  }
  ASSERT_EQ(recordings.size(), 1u);
  std::vector<std::uint8_t> recording;
  std::string error;
  ASSERT_TRUE(readRecordingFile(recordings[0], recording, error)) << error;

  const std::vector<std::string> replayed = run(390, recording);
  int compared = 0;
  for (const std::string& line : replayed) {
    const Shown s = shown(line);
    if (s.tick < 0 || last.count(s.tick) == 0) continue;
    ASSERT_EQ(s.state, last[s.tick]) << "stage tick " << s.tick;
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(last.size()));
}

}  // namespace
}  // namespace vk
