// Stages from description files, in one build's program: each built-in stage's description gives
// the row and block of the build's table and plays its first 600 ticks exactly as the table's
// stage does; a saved change to a playing stage's file rebuilds and restarts it, and a broken
// file keeps the last good stage playing with the error on the screen. Compiled once per build
// (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "characters/character.h"
#include "core/object_heap.h"
#include "render/draw_system.h"
#include "scenes/scene_text.h"
#include "demo_runner/demo_trace.h"
#include "scenes/licence_scene.h"
#include "support/headless_run.h"
#include "scenes/scene_fixture.h"
#include "scenes/stage_notice.h"
#include "scenes/stage_scene.h"
#include "scenes/stage_setup.h"
#include "shell/stage_file_watch.h"
#include "stages/file_stage.h"
#include "stages/stage_info.h"
#include "tools/stages/stage_file.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using testing_support::SceneFixture;

constexpr int kTicks = 600;

// The description a table row's archive is compiled from: data/kpa/NAME.kpa <- NAME.stage.
std::string descriptionOf(const StageInfo& row) {
  const std::string name = fs::path(row.archivePath).stem().string();
  return std::string(VESKORUN_SOURCE_DIR) + "/content/stages/" + name + ".stage";
}

tools::StageFileOptions programOptions() {
  tools::StageFileOptions options;
  options.scale = tools::programScale();
  return options;
}

// What the players hold on tick t: runs right and left, jumps, rolls, so that the characters meet
// the terrain, its layers and the objects the way a player would.
Buttons player1Holds(int t) {
  const int phase = (t / 150) % 4;
  Buttons held = phase == 3 ? button::LEFT : button::RIGHT;
  if (t % 90 >= 60 && t % 90 < 70) held |= button::A;
  if (phase == 2 && t % 40 < 8) held |= button::DOWN;
  return held;
}
Buttons player2Holds(int t) { return (t / 200) % 2 == 0 ? button::LEFT : (button::RIGHT | button::C); }

class StageFileTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    fs::create_directory_symlink(VESKORUN_DATA_DIR, "data");
    loadProgramFont();
  }
  void TearDown() override {
    stopWatchingStageFile();
    useFileStage(nullptr);
    ObjectHeap::clearAll();
    SceneFixture::TearDown();
  }

  void startStage(int stage) {
    scratch().stageIndex = static_cast<std::uint8_t>(stage);
    scratch().sceneFlags = TWO_PLAYERS;
    enter(&StageScene);
  }

  void tickWithInput(int t) {
    player1.feed(player1Holds(t));
    player2.feed(player2Holds(t));
    stageFileWatchTick();
    SceneManager::tick();
  }

  // The per-tick hashes of the stage's first kTicks ticks from its set-up.
  std::vector<std::uint64_t> play(int stage) {
    startStage(stage);
    std::vector<std::uint64_t> hashes;
    for (int t = 0; t < kTicks; ++t) {
      tickWithInput(t);
      EXPECT_EQ(manager().current, &StageScene) << "the stage failed at tick " << t;
      if (manager().current != &StageScene) break;
      hashes.push_back(demo::fnv1a(demo::stateLines(t, manager())));
    }
    DrawSystem::releaseAllButOverlay();
    loadProgramFont();
    return hashes;
  }
};

bool samePoint(RealVec a, RealVec b) { return a.x == b.x && a.y == b.y; }

// The table the build generated from its descriptions holds what the program makes of the same
// description at run time: starts, identifier, objects in order with their parameters, music,
// game, and the sprite archives to load.
TEST_F(StageFileTest, EachDescriptionGivesItsTableRowAndBlock) {
  for (int i = 0; i < BUILD_STAGES.stageCount; ++i) {
    const StageInfo& row = BUILD_STAGES.stages[i];
    const StageBlock& block = BUILD_STAGES.blocks[i];
    const std::string path = descriptionOf(row);
    SCOPED_TRACE(path);
    const FileStage file =
        tools::fileStageTables(tools::loadStageDescription(path), path, programOptions());
    EXPECT_TRUE(samePoint(file.row.origin, row.origin));
    EXPECT_TRUE(samePoint(file.row.player1Start, row.player1Start));
    EXPECT_TRUE(samePoint(file.row.player2Start, row.player2Start));
    EXPECT_EQ(file.row.archiveId, row.archiveId);
    ASSERT_EQ(static_cast<int>(file.objects.size()), block.objectCount);
    for (int k = 0; k < block.objectCount; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(file.objects[k].kind, block.objects[k].kind);
      EXPECT_TRUE(samePoint(file.objects[k].position, block.objects[k].position));
      EXPECT_EQ(file.objects[k].param, block.objects[k].param);
    }
    EXPECT_EQ(file.music, block.music);
    EXPECT_EQ(file.demoMusic, block.demoMusic);
    EXPECT_EQ(file.game, block.game);
    // The sprite archives, in the same order: those the objects need and those named by
    // `archive` lines.
    ASSERT_EQ(static_cast<int>(file.objectArchives.size()), block.objectArchiveCount);
    for (int k = 0; k < block.objectArchiveCount; ++k) {
      EXPECT_STREQ(file.objectArchives[k], block.objectArchives[k]);
    }
  }
}

TEST_F(StageFileTest, EachDescriptionPlaysAsItsTableStage) {
  for (int i = 0; i < BUILD_STAGES.stageCount; ++i) {
    const std::string path = descriptionOf(BUILD_STAGES.stages[i]);
    SCOPED_TRACE(path);
    const std::vector<std::uint64_t> fromTable = play(i);
    ASSERT_EQ(fromTable.size(), static_cast<std::size_t>(kTicks));
    useFileStage(tools::buildStageFile(path, programOptions()));
    // Any stage number plays the file's stage.
    const std::vector<std::uint64_t> fromFile = play(i == 0 ? 1 : 0);
    useFileStage(nullptr);
    ASSERT_EQ(fromFile.size(), fromTable.size());
    for (int t = 0; t < kTicks; ++t) {
      ASSERT_EQ(fromFile[t], fromTable[t]) << "first difference at tick " << t;
    }
  }
}

// A stage file's archive is the archive the build compiled from the same description.
TEST_F(StageFileTest, TheArchiveInMemoryIsTheBuiltArchive) {
  for (int i = 0; i < BUILD_STAGES.stageCount; ++i) {
    const StageInfo& row = BUILD_STAGES.stages[i];
    SCOPED_TRACE(row.archivePath);
    const auto file = tools::buildStageFile(descriptionOf(row), programOptions());
    std::ifstream built(row.archivePath, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(built)),
                                          std::istreambuf_iterator<char>());
    EXPECT_EQ(file->archive, bytes);
  }
}

class StageFileReloadTest : public StageFileTest {
 protected:
  void SetUp() override {
    StageFileTest::SetUp();
    path_ = (fs::current_path() / "mine.stage").string();
    text_ = readText(descriptionOf(BUILD_STAGES.stages[0]));
    write(text_);
    useFileStage(tools::buildStageFile(path_, programOptions()));
    watchStageFile(path_, [this](std::string& error) -> std::shared_ptr<const FileStage> {
      try {
        return tools::buildStageFile(path_, programOptions());
      } catch (const tools::StageFileError& e) {
        error = e.what();
        return nullptr;
      }
    });
    startStage(0);
    for (int t = 0; t < 120; ++t) tickWithInput(t);
    ASSERT_EQ(manager().phase, 2);
  }

  static std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Writes the file with a modification time of its own, as a save a moment later would.
  void write(const std::string& text) {
    std::ofstream(path_) << text;
    fs::last_write_time(path_, fs::file_time_type::clock::now() + std::chrono::seconds(++saves_));
  }

  // Ticks until the watch has acted (a rebuild or a failed build), up to a second; the ticks used.
  int ticksUntilBuilt(int rebuildsBefore, int failuresBefore) {
    for (int n = 1; n <= 60; ++n) {
      tickWithInput(n);
      if (stageFileRebuilds() != rebuildsBefore || stageFileFailedBuilds() != failuresBefore) {
        return n;
      }
    }
    return -1;
  }

  const Character* player1Character() {
    return static_cast<const Character*>(stageWorld().players.entries[0].object);
  }

  std::string path_;
  std::string text_;
  int saves_ = 0;
};

TEST_F(StageFileReloadTest, ASavedChangeRebuildsAndRestartsFromTheNewStart) {
  // Player 1's start moves 40 pixels to the right (the first `start` line).
  const RealVec old = BUILD_STAGES.stages[0].player1Start;
  const std::string oldLine = "start " + std::to_string(static_cast<int>(old.x.value())) + " " +
                              std::to_string(static_cast<int>(old.y.value()));
  const std::size_t at = text_.find(oldLine);
  ASSERT_NE(at, std::string::npos);
  std::string changed = text_;
  changed.replace(at, oldLine.size(),
                  "start " + std::to_string(static_cast<int>(old.x.value()) + 40) + " " +
                      std::to_string(static_cast<int>(old.y.value())));
  write(changed);
  const int ticks = ticksUntilBuilt(0, 0);
  ASSERT_GT(ticks, 0) << "not rebuilt within a second";
  EXPECT_LE(ticks, 2 * STAGE_FILE_LOOK_TICKS);
  EXPECT_EQ(stageFileRebuilds(), 1);
  EXPECT_EQ(fileStage()->row.player1Start.x, old.x + Real(40.0f));
  // The restart: set-up on the next tick puts player 1 at the new start.
  EXPECT_EQ(manager().current, &StageScene);
  tickWithInput(0);
  EXPECT_EQ(manager().phase, 1);
  EXPECT_EQ(scratch().sceneTimer, 0);
  ASSERT_NE(player1Character(), nullptr);
  EXPECT_NEAR(player1Character()->position.x.value(), old.x.value() + 40.0f, 2.0f);
  EXPECT_TRUE(stageNoticeLines().empty());
}

TEST_F(StageFileReloadTest, ABrokenFileKeepsTheLastGoodStageAndShowsWhy) {
  const std::int32_t timer = scratch().sceneTimer;
  write(text_ + "object Sprung 100 100 1\n");
  ASSERT_GT(ticksUntilBuilt(0, 0), 0);
  EXPECT_EQ(stageFileFailedBuilds(), 1);
  EXPECT_EQ(stageFileRebuilds(), 0);
  // Still playing, not restarted.
  EXPECT_EQ(manager().current, &StageScene);
  EXPECT_EQ(manager().phase, 2);
  EXPECT_GT(scratch().sceneTimer, timer);
  // The notice: the file name and line in the font's capitals, then the reason.
  const int lastLine = static_cast<int>(std::count(text_.begin(), text_.end(), '\n')) + 1;
  const auto& lines = stageNoticeLines();
  ASSERT_FALSE(lines.empty());
  const std::u16string expectedStart = u"MINE.STAGE:" + [&] {
    std::u16string n;
    for (char c : std::to_string(lastLine)) n += static_cast<char16_t>(c);
    return n;
  }() + u": UNKNOWN";
  EXPECT_EQ(lines[0].substr(0, expectedStart.size()), expectedStart);
  // Drawn this tick: the first line is queued in the front layer.
  bool queued = false;
  for (int i = 0; i < DrawSystem::queuedCount(0); ++i) {
    const DrawCommand& c = DrawSystem::queued(0, i);
    if (c.resource != programFont() || c.textPointer == nullptr) continue;
    queued = queued || std::u16string(reinterpret_cast<const char16_t*>(c.textPointer)) == lines[0];
  }
  EXPECT_TRUE(queued);

  // Mended: rebuilt and restarted, the notice gone.
  write(text_);
  ASSERT_GT(ticksUntilBuilt(0, 1), 0);
  EXPECT_EQ(stageFileRebuilds(), 1);
  EXPECT_TRUE(stageNoticeLines().empty());
}


// The program refuses a description it cannot play before any window opens: "FILE:LINE: what" on
// standard error and exit code 2 (run with no display, so a window could not even be tried).
struct MalformedCase {
  const char* name;
  const char* lines;     // the description; SCALE and OTHER stand for this program's scale and another
  const char* expected;  // what stderr starts with after the file's path
};

const MalformedCase kMalformed[] = {
    {"MisspeltClass", "object Sprung 640 400 0\n", ":8: unknown object class 'Sprung'"},
    {"BridgeOfOneLog", "object Bridge 640 400 1\n", ":8: a Bridge needs at least 2 logs"},
    {"ChainOfOneLink", "object ChainPlatform 640 200 0x80000001\n",
     ":8: a ChainPlatform needs at least 2 links"},
    {"UnknownCommand", "flor 0 500\n", ":8: unknown command 'flor'"},
    {"MusicOutOfRange", "music 6\n", ":8: music track must be 0..5, not '6'"},
    {"UnknownGame", "game race\n", ":8: unknown game 'race'"},
    {"ZeroLengthSegment", "chain\nat 10 10\nto 10 10\nend\n", ":10: zero-length segment"},
    {"AnotherScale", "scale OTHER\n", ":8: the description is for scale OTHER"},
};

std::string replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// Runs the program on a stage file without a display; its exit code and standard error.
std::pair<int, std::string> runProgram(const std::string& stageFile) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '" +
                              std::string(VESKORUN_PROGRAM) + "' --window --stage-file '" +
                              stageFile + "' 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class MalformedStageFileTest : public testing_support::HeadlessRun,
                               public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedStageFileTest, EndsWithFileLineWhatAndExitTwo) {
  const MalformedCase& c = GetParam();
  const std::string scale = std::to_string(tools::programScale());
  const std::string other = tools::programScale() == 1 ? "2" : "1";
  const std::string base = "stage mine 0x00ABCDEF\nscale SCALE\nstart 100 400\n"
                           "chain\nat 0 500\nto 1280 500\nend\n";
  const std::string text = replaced(replaced(base + c.lines, "OTHER", other), "SCALE", scale);
  const std::string path = (fs::current_path() / "mine.stage").string();
  std::ofstream(path) << text;
  const auto [code, err] = runProgram(path);
  EXPECT_EQ(code, 2) << err;
  EXPECT_EQ(err.rfind(path + replaced(c.expected, "OTHER", other), 0), 0u) << err;
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedStageFileTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageFileTest, AMissingFileOrAFolderEndsWithLineOne) {
  for (const std::string& path : {(fs::current_path() / "nothing.stage").string(),
                                 fs::current_path().string()}) {
    SCOPED_TRACE(path);
    const auto [code, err] = runProgram(path);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err.rfind(path + ":1: cannot be read", 0), 0u) << err;
  }
}

// --start-at's point replaces the description's first start; player 2 keeps the second.
TEST_F(StageFileTest, AStartOfItsOwnForPlayerOne) {
  const std::string path = descriptionOf(BUILD_STAGES.stages[0]);
  tools::StageFileOptions options = programOptions();
  options.player1Start = RealVec{-20.0f, 300.0f};
  const auto file = tools::buildStageFile(path, options);
  EXPECT_TRUE(samePoint(file->row.player1Start, RealVec{-20.0f, 300.0f}));
  EXPECT_TRUE(samePoint(file->row.player2Start, BUILD_STAGES.stages[0].player2Start));
}

}  // namespace
}  // namespace vk
