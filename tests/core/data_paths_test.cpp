// Finding the data folder (working directory, beside the executable, $XDG_DATA_DIRS, --data), the
// settings and recordings folders (build tree or XDG), and the engine's files opened through them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/graphics_archive.h"
#include "core/data_paths.h"
#include "input/config_files.h"
#include "input/input_system.h"
#include "input/keyboard_controller.h"
#include "support/headless_run.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// A scratch tree: an unrelated working directory, an installed prefix and two XDG data folders.
class DataPathsTest : public testing_support::HeadlessRun {
 protected:
  // Every candidate path is built under the current directory, so the searches only ever see
  // folders that the cases create.
  void SetUp() override {
    HeadlessRun::SetUp();
    root = fs::current_path();
    env.workingDirectory = root / "work";
    // The executable sits in prefix/bin, which makes prefix/share/veskorun/data the candidate
    // beside it.
    env.executable = root / "prefix/bin/showcase2x";
    env.home = (root / "home").string();
    fs::create_directories(env.workingDirectory);
    // useDataPaths changes process-wide state, so the paths in force before the test are saved
    // here and put back in TearDown.
    saved_ = dataPaths();
  }
  void TearDown() override {
    useDataPaths(saved_);
    HeadlessRun::TearDown();
  }

  // A folder that holds the marker file, so that it counts as a data folder.
  fs::path makeData(const fs::path& folder) {
    fs::create_directories(folder / "kpa");
    // The marker must exist as a file for a folder to count; the kpa subfolder alone is not
    // enough, as the test at 473 shows.
    std::ofstream(folder / DATA_MARKER) << "x";
    return folder;
  }

  fs::path root;
  PathEnvironment env;

 private:
  DataPaths saved_;
};

TEST_F(DataPathsTest, DataFolderIsTheFirstCandidateHoldingTheData) {
  const fs::path cwdData = env.workingDirectory / "data";
  const fs::path installed = root / "prefix/share/veskorun/data";
  const fs::path xdgA = root / "xdgA/veskorun/data";
  const fs::path xdgB = root / "xdgB/veskorun/data";
  struct Case {
    const char* what;
    std::vector<fs::path> present;  // folders that hold the data
    std::string dataDirs;           // $XDG_DATA_DIRS
    fs::path expected;
  };
  // The first XDG entry is relative and must be skipped; the two absolute entries follow in order.
  const std::string dirs = "relative/share:" + (root / "xdgA").string() + ":" + (root / "xdgB").string();
  const Case cases[] = {
      {"working directory first", {cwdData, installed, xdgA}, dirs, cwdData},
      {"beside the executable next", {installed, xdgA}, dirs, installed},
      {"then $XDG_DATA_DIRS in order", {xdgA, xdgB}, dirs, xdgA},
      {"later XDG entries are searched", {xdgB}, dirs, xdgB},
      {"nowhere", {}, dirs, fs::path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case removes every candidate first, so a folder made for an earlier case cannot win a
    // later one.
    fs::remove_all(env.workingDirectory / "data");
    fs::remove_all(root / "prefix");
    fs::remove_all(root / "xdgA");
    fs::remove_all(root / "xdgB");
    for (const fs::path& folder : c.present) makeData(folder);
    env.xdgDataDirs = c.dataDirs;
    const DataPaths paths = findDataPaths(env);
    EXPECT_EQ(paths.dataFolder, c.expected);
    // Every absolute candidate is listed in order; the relative XDG entry is not trusted.
    EXPECT_EQ(paths.searched, (std::vector<fs::path>{cwdData, installed, xdgA, xdgB}));
  }
}

TEST_F(DataPathsTest, AFolderWithoutTheMarkerIsPassedOver) {
  // A user's own "data" folder in the working directory is not the game's.
  fs::create_directories(env.workingDirectory / "data/kpa");
  const fs::path installed = makeData(root / "prefix/share/veskorun/data");
  EXPECT_EQ(findDataPaths(env).dataFolder, installed);
}

TEST_F(DataPathsTest, UnsetDataDirsMeansTheSystemFolders) {
  // With no executable and the XDG list left empty, the search is the working directory and then
  // the two standard system share folders.
  env.executable.clear();
  const DataPaths paths = findDataPaths(env);
  EXPECT_EQ(paths.searched,
            (std::vector<fs::path>{env.workingDirectory / "data", "/usr/local/share/veskorun/data",
                                   "/usr/share/veskorun/data"}));
}

TEST_F(DataPathsTest, DataOptionReplacesTheSearch) {
  makeData(env.workingDirectory / "data");
  const fs::path other = makeData(root / "elsewhere");
  // "work/../elsewhere" resolves to root/elsewhere, and an override is the only path searched.
  env.dataOverride = "../elsewhere";  // relative to the working directory
  DataPaths paths = findDataPaths(env);
  EXPECT_EQ(paths.dataFolder, other);
  ASSERT_EQ(paths.searched.size(), 1u);

  env.dataOverride = root / "missing";
  paths = findDataPaths(env);
  // A missing override leaves dataFolder empty rather than falling back to the normal search, and
  // the description names the path that was tried.
  EXPECT_TRUE(paths.dataFolder.empty());
  EXPECT_EQ(paths.searched, std::vector<fs::path>{root / "missing"});
  EXPECT_NE(describeDataPaths(paths).find((root / "missing").string()), std::string::npos);
}

TEST_F(DataPathsTest, SettingsAndRecordingsFolders) {
  const fs::path cwd = env.workingDirectory;
  const fs::path home = env.home;
  struct Case {
    const char* what;
    bool data, cache;  // the working directory holds a data folder, CMakeCache.txt
    std::string configHome, dataHome, homeVar;
    fs::path config, recordings, states;
  };
  // A build tree needs both a data folder and CMakeCache.txt; it puts settings in cwd/cfg,
  // recordings in cwd and states in cwd/states. Otherwise absolute XDG homes are used, then $HOME,
  // and with neither the working-directory layout returns.
  const Case cases[] = {
      {"build tree", true, true, "/x/cfg", "/x/share", env.home, cwd / "cfg", cwd, cwd / "states"},
      {"data without a build", true, false, "", "", env.home, home / ".config/veskorun",
       home / ".local/share/veskorun/recordings", home / ".local/share/veskorun/states"},
      {"a cache file alone is no build tree", false, true, "", "", env.home,
       home / ".config/veskorun", home / ".local/share/veskorun/recordings",
       home / ".local/share/veskorun/states"},
      {"XDG variables", false, false, "/x/cfg", "/x/share", env.home, "/x/cfg/veskorun",
       "/x/share/veskorun/recordings", "/x/share/veskorun/states"},
      {"relative XDG variables are ignored", false, false, "cfg", "share", env.home,
       home / ".config/veskorun", home / ".local/share/veskorun/recordings",
       home / ".local/share/veskorun/states"},
      {"no home at all", false, false, "", "", "", cwd / "cfg", cwd, cwd / "states"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The working directory is recreated for each case so that neither the marker nor the cache
    // file carries over.
    fs::remove_all(cwd);
    fs::create_directories(cwd);
    if (c.data) makeData(cwd / "data");
    if (c.cache) std::ofstream(cwd / "CMakeCache.txt") << "x";
    env.xdgConfigHome = c.configHome;
    env.xdgDataHome = c.dataHome;
    env.home = c.homeVar;
    const DataPaths paths = findDataPaths(env);
    EXPECT_EQ(paths.buildTree, c.data && c.cache);
    EXPECT_EQ(paths.configFolder, c.config);
    EXPECT_EQ(paths.recordingFolder, c.recordings);
    EXPECT_EQ(paths.stateFolder, c.states);
  }
}

TEST_F(DataPathsTest, DataFileNamesMapIntoTheDataFolder) {
  DataPaths paths;
  paths.dataFolder = "/opt/vk/data";
  useDataPaths(paths);
  // Only a leading "data/" or "data\" followed by more text is replaced by the data folder, and
  // backslashes in the rest become slashes; absolute names, "database/", bare "data" and "data/"
  // pass through untouched.
  EXPECT_EQ(dataFile("data/kpa/vkx_title.kpa"), "/opt/vk/data/kpa/vkx_title.kpa");
  EXPECT_EQ(dataFile("data\\bgm\\ts1_1.ogg"), "/opt/vk/data/bgm/ts1_1.ogg");
  for (const char* unchanged : {"/tmp/data/x.kpa", "database/x.kpa", "data", "data/", "x.kpa"}) {
    EXPECT_EQ(dataFile(unchanged), unchanged);
  }
}

// The engine opens its files through the paths in use: archives from the data folder, settings
// and recordings in their folders, nothing in the working directory.
TEST_F(DataPathsTest, TheEngineReadsAndWritesWhereThePathsSay) {
  DataPaths paths;
  paths.dataFolder = VESKORUN_DATA_DIR;
  paths.configFolder = root / "home/config/veskorun";
  paths.recordingFolder = root / "home/share/veskorun/recordings";
  useDataPaths(paths);
  // Running from the empty working directory means any file written relative to it fails the
  // is_empty check at the end.
  fs::current_path(env.workingDirectory);

  EXPECT_GT(GraphicsArchive("data/kpa/vkx_font.kpa").frameCount(), 0u);
  ASSERT_TRUE(InputSystem::start());
  auto* kb = static_cast<DebugKeyboardController*>(InputSystem::firstOfKind(ControllerKind::Keyboard));
  ASSERT_NE(kb, nullptr);
  EXPECT_TRUE(kb->recording());
  const fs::path recording = kb->recordingPath();
  EXPECT_EQ(recording.parent_path(), paths.recordingFolder);
  InputSystem::setPlayer(0, kb);
  savePlayerFiles();
  // Input is stopped before the file checks, so the recording is only examined after the input
  // system has shut down.
  InputSystem::stop();

  EXPECT_TRUE(fs::is_regular_file(paths.configFolder / "player1.dev"));
  EXPECT_TRUE(fs::is_regular_file(recording));
  EXPECT_TRUE(fs::is_empty(env.workingDirectory));
  // The directory is changed back so that teardown does not run from inside the tree being
  // checked.
  fs::current_path(root);
}

}  // namespace
}  // namespace vk
