// Where a program finds its data and keeps its settings and keyboard recordings.
//
// The data folder is, in this order: the one named by --data; "data" in the working directory (the
// build tree, or any folder a user starts the program in); the installed one beside the executable,
// <bin>/../share/veskorun/data; veskorun/data under each entry of $XDG_DATA_DIRS. A candidate
// counts only when it holds kpa/vkx_font.kpa, so an unrelated "data" folder is passed over.
// Settings ("cfg") and recordings stay in the working directory when it is a build tree (it holds
// both a data folder and CMakeCache.txt); otherwise they go to $XDG_CONFIG_HOME/veskorun and
// $XDG_DATA_HOME/veskorun/recordings, created when first written; save states beside them, in
// "states" (the build tree's, or $XDG_DATA_HOME/veskorun/states).
//
// The engine names its files relative to the working directory ("data/kpa/x.kpa", "cfg/...");
// the code that opens them maps the names through dataFile() and the folders below. Until start-up
// installs other paths, everything is relative to the working directory as before. Standard
// library only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vk {

// What the search looks at. currentPathEnvironment() reads it from the running process; tests
// build their own.
struct PathEnvironment {
  std::filesystem::path workingDirectory;
  std::filesystem::path executable;    // empty when unknown
  std::filesystem::path dataOverride;  // --data DIR (empty: search)
  std::string xdgDataDirs;             // the raw variables; empty when unset
  std::string xdgConfigHome;
  std::string xdgDataHome;
  std::string home;
};

struct DataPaths {
  std::filesystem::path dataFolder;  // empty when no candidate holds the data
  std::vector<std::filesystem::path> searched;  // every candidate, in the order tried
  std::filesystem::path configFolder;
  std::filesystem::path recordingFolder;  // empty: the working directory
  std::filesystem::path stateFolder;      // save states; empty: the working directory
  bool buildTree = false;  // the working directory is a build tree
};

// The file whose presence marks a data folder, relative to it.
inline constexpr const char* DATA_MARKER = "kpa/vkx_font.kpa";

PathEnvironment currentPathEnvironment(const std::filesystem::path& dataOverride);
DataPaths findDataPaths(const PathEnvironment& environment);

bool isDataFolder(const std::filesystem::path& folder);
// A folder the build writes into: it has a data folder and the build system's CMakeCache.txt.
bool isBuildTree(const std::filesystem::path& folder);

// The paths the engine uses from now on.
void useDataPaths(const DataPaths& paths);
const DataPaths& dataPaths();

// "data/kpa/x.kpa" (or "data\kpa\x.kpa") as a path into the data folder in use; any other path is
// returned unchanged.
std::string dataFile(const std::string& name);

// Lines for --help and for the missing-data message: the data folder (or every place searched),
// the settings folder and the recordings folder.
std::string describeDataPaths(const DataPaths& paths);

}  // namespace vk
