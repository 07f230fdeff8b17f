#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/object_heap.h"
#include "input/input_system.h"
#include "scenes/scene_manager.h"
#include "shell/frame_timer.h"
#include "shell/main_loop.h"
#include "support/headless_run.h"
#include "support/reported_problems.h"
#include "shell/startup.h"

namespace vk {
namespace {

using platform::HeadlessPlatform;
using StartupTest = testing_support::HeadlessRun;

std::vector<std::string> texts(const HeadlessPlatform& p) {
  std::vector<std::string> out;
  for (const auto& box : p.systemPort.boxes) out.push_back(box.caption + " | " + box.text);
  return out;
}

bool playerFilesWritten() {
  return std::filesystem::exists("cfg/player1.dev") && std::filesystem::exists("cfg/player2.dev");
}

TEST_F(StartupTest, EachFailureShowsItsBoxTearsDownAndReturnsMinusOne) {
  struct Case {
    const char* name;
    std::function<void(HeadlessPlatform&)> arrange;
    std::vector<std::string> boxes;
    bool playerFiles;
  } cases[] = {
      {"settings cancelled", [](auto& p) { p.dialogPort.startupSettingsOk = false; }, {}, true},
      {"heap", [](auto& p) { p.systemPort.failMemory = true; },
       {"Fatal Error! | Failed to initialize object heap."}, false},
      {"input service", [](auto& p) { p.inputPort.failStart = true; },
       {"Main Error! | Couldn't initialize DirectInput."}, false},
      {"device listing", [](auto& p) { p.inputPort.failEnumeration = true; },
       {"Main Error! | Couldn't initialize DirectInput."}, false},
      {"no keyboard", [](auto& p) { p.inputPort.devices.clear(); },
       {"Main Error! | Couldn't find the default game controller."}, true},
      {"window", [](auto& p) { p.videoPort.failWindow = true; },
       {"Main Error! | Couldn't create the main window."}, true},
      {"device",
       [](auto& p) { p.videoPort.windowedCreateResult = platform::DeviceResult::NotAvailable; },
       {"Direct3D Device Error! | 3D device not available!",
        "Direct3D Error! | Failed to initialize the 3D device!",
        "Main Error! | Couldn't initialize Direct3D."},
       true},
      {"scene heap", [](auto& p) { p.systemPort.memoryReservationsLeft = 1; },
       {"Fatal Error! | Failed to initialize scene heap."}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("cfg");
    HeadlessPlatform fresh;
    platform::install(&fresh);
    c.arrange(fresh);

    EXPECT_EQ(runGame({}), -1);
    EXPECT_EQ(texts(fresh), c.boxes);
    for (const auto& box : fresh.systemPort.boxes) {
      EXPECT_EQ(box.icon, platform::BoxIcon::Error);
    }
    EXPECT_EQ(playerFilesWritten(), c.playerFiles);
    // Whatever had started is taken down again.
    EXPECT_FALSE(ObjectHeap::available());
    EXPECT_TRUE(InputSystem::controllers().empty());
    EXPECT_EQ(SceneManager::instance().scratch, nullptr);
    EXPECT_FALSE(fresh.audioPort.isOpen());
    EXPECT_FALSE(fresh.videoPort.hasDevice());
    EXPECT_FALSE(fresh.videoPort.hasWindow());
    platform::install(&os);
  }
}

TEST_F(StartupTest, NormalRunClosesWithZeroAndSavesChoices) {
  GameOptions options;
  options.tickLimit = 600;
  EXPECT_EQ(runGame(options), 0);
  EXPECT_TRUE(os.systemPort.boxes.empty());
  EXPECT_GE(os.videoPort.counters.presents, 590);
  ASSERT_TRUE(playerFilesWritten());
  EXPECT_EQ(std::filesystem::file_size("cfg/player1.dev"), 16u);  // the keyboard
  EXPECT_FALSE(ObjectHeap::available());
  EXPECT_FALSE(os.videoPort.hasWindow());

  // The next start reads the saved choice back: player 2 was "No control", sixteen zero bytes.
  EXPECT_EQ(std::filesystem::file_size("cfg/player2.dev"), 16u);
  EXPECT_EQ(runGame(options), 0);
}

TEST_F(StartupTest, CaptionShowsBuildAndFrameRate) {
  EXPECT_EQ(captionBaseText(), "Veskorun   Version 1.00 Build 5943");
  GameOptions options;
  options.tickLimit = 200;
  ASSERT_EQ(runGame(options), 0);
  ASSERT_GE(os.videoPort.captions.size(), 3u);
  EXPECT_EQ(os.videoPort.captions[0].text, "Veskorun   Version 1.00 Build 5943");
  // A headless run draws every tick: the second caption update reports 60 frames.
  EXPECT_EQ(os.videoPort.captions[2].text, "Veskorun   Version 1.00 Build 5943 - FPS 60/60");
}

// A long headless run keeps what a test may inspect of the last frame only: memory does not grow
// with the number of ticks (it once kept every draw of the run, about 7 KB a tick).
TEST_F(StartupTest, ALongHeadlessRunRetainsOnlyItsLastFrame) {
  std::filesystem::create_directory_symlink(VESKORUN_DATA_DIR, "data");
  GameOptions options;
  options.tickLimit = 4200;  // licence, title and into the demo: 70 s of captions
  ASSERT_EQ(runGame(options), 0);
  const auto& video = os.videoPort;
  // More draws were made than one frame can hold (8 layers of 512 commands)...
  EXPECT_GT(video.counters.draws, 8u * 512u);
  // ...but only the last frame's are kept, none of them dropped, and the captions are the latest.
  EXPECT_LE(video.draws.size(), 8u * 512u);
  EXPECT_GT(video.draws.size(), 0u);
  EXPECT_EQ(video.counters.droppedDraws, 0u);
  EXPECT_EQ(video.captions.size(), video.captionCapacity);
  EXPECT_EQ(video.captions.back().text, "Veskorun   Version 1.00 Build 5943 - FPS 60/60");
}

// A frame capture that fails, or whose tick the run never reaches, fails the run (exit 1) and
// leaves no file, whole or partial, behind.
TEST_F(StartupTest, FailedCapturesFailTheRun) {
  struct Case {
    const char* what;
    std::uint32_t tickLimit;
    std::uint32_t captureTick;
    const char* report;
  } cases[] = {
      // The headless device draws no pixels and cannot read its frame back.
      {"no read-back", 100, 10,
       "capture after tick 10 failed: the graphics device cannot read back its frame"},
      {"tick not reached", 100, 101,
       "capture after tick 101 failed: the run ended after 100 ticks without drawing it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ReportedProblems reports;
    GameOptions options;
    options.tickLimit = c.tickLimit;
    options.captures = {{c.captureTick, "frame.ppm"}};
    EXPECT_EQ(runGame(options), FAILED_RUN_EXIT_CODE);
    EXPECT_TRUE(reports.mention(c.report));
    EXPECT_FALSE(std::filesystem::exists("frame.ppm"));
    EXPECT_FALSE(std::filesystem::exists("frame.ppm.part"));
  }
  // The failed capture ends the run at once instead of running on to the tick limit.
  GameOptions options;
  options.tickLimit = 100000;
  options.captures = {{10, "frame.ppm"}};
  EXPECT_EQ(runGame(options), FAILED_RUN_EXIT_CODE);
  EXPECT_LT(loopState().tickCounter, 20u);
}

// A directly started stage that cannot be set up says what failed and ends the run with 1, where
// the front end shows the fallback screen until the player quits; without a tick limit the run
// would otherwise never end. Both name the missing file.
TEST_F(StartupTest, AFailedDataFileIsReportedAndEndsADirectStart) {
  {
    testing_support::ReportedProblems reports;
    GameOptions options;
    options.stage = 0;
    EXPECT_EQ(runGame(options), FAILED_RUN_EXIT_CODE);
    EXPECT_TRUE(reports.mention("data/kpa/vkx_font.kpa: cannot be opened (no such file)"));
    EXPECT_TRUE(reports.mention("; showing the fallback screen"));
    EXPECT_TRUE(reports.mention("the stage failed; the run ends"));
  }
  testing_support::ReportedProblems reports;
  GameOptions options;
  options.tickLimit = 120;
  EXPECT_EQ(runGame(options), 0);
  EXPECT_EQ(reports.all(), std::vector<std::string>{
                               "data/kpa/vkx_font.kpa: cannot be opened (no such file); showing "
                               "the fallback screen"});
}

TEST_F(StartupTest, FailedSoundOnlyWarns) {
  os.audioPort.failOpen = true;
  GameOptions options;
  options.tickLimit = 30;
  EXPECT_EQ(runGame(options), 0);
  ASSERT_EQ(boxTexts(), std::vector<std::string>{"Warning! | Sound driver failed."});
  EXPECT_FALSE(os.systemPort.boxes[0].ownedByMainWindow);
}

TEST_F(StartupTest, MissingHighResolutionCounterEndsWith555) {
  os.systemPort.frequency = 0;
  EXPECT_EQ(runGame({}), 555);
  ASSERT_FALSE(os.systemPort.boxes.empty());
  EXPECT_EQ(os.systemPort.boxes[0].caption, "FATAL ERROR");
  EXPECT_EQ(os.systemPort.boxes[0].text,
            "No QueryPerformanceFrequency support!\r\nThe game can't run without\r\na high "
            "frequency timer.");
  EXPECT_FALSE(ObjectHeap::available());
}

TEST_F(StartupTest, ForeignPlayerFileFallsBackToDefaults) {
  std::filesystem::create_directory("cfg");
  {
    std::ofstream("cfg/player1.dev", std::ios::binary) << "0123456789abcdef";  // nobody's GUID
    std::ofstream("cfg/player2.dev", std::ios::binary) << "short";
  }
  GameOptions options;
  options.tickLimit = 5;
  EXPECT_EQ(runGame(options), 0);
  std::ifstream in("cfg/player2.dev", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string(16, '\0'));  // player 2 became "No control"
}

}  // namespace
}  // namespace vk
