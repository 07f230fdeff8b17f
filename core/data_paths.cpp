/*
 * Works out where the program reads its data and writes settings, recordings and states.
 * currentPathEnvironment gathers the working directory, the executable's path and the XDG and HOME
 * variables; findDataPaths turns that into a DataPaths, taking the first searched candidate that
 * holds DATA_MARKER and choosing the writable folders; useDataPaths installs the result in the
 * file-global g_paths, which dataPaths and dataFile read. Until useDataPaths is called, g_paths
 * holds only the relative "data" and "cfg" folders.
 */
#include "core/data_paths.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "veskorun";
constexpr const char* kDefaultDataDirs = "/usr/local/share/:/usr/share/";

DataPaths initialPaths() {
  DataPaths paths;
  paths.dataFolder = "data";
  paths.configFolder = "cfg";
  // Empty: plain file names, in the working directory.
  return paths;
}

DataPaths g_paths = initialPaths();

// The base directory a variable names, or the fallback under $HOME when the variable is unset,
// empty or relative (a relative entry is not trusted). Empty when neither is usable.
fs::path baseDirectory(const std::string& value, const std::string& home, const char* underHome) {
  // A value from the environment counts only when absolute; otherwise the folder under an absolute
  // HOME is used.
  if (!value.empty() && fs::path(value).is_absolute()) return value;
  if (!home.empty() && fs::path(home).is_absolute()) return fs::path(home) / underHome;
  return {};
}

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, which becomes an empty string here.
  return value != nullptr ? value : "";
}

}  // namespace

PathEnvironment currentPathEnvironment(const fs::path& dataOverride) {
  PathEnvironment env;
  std::error_code ec;
  // On failure the error_code overload yields an empty path, so the candidates below become
  // relative to wherever the program runs.
  env.workingDirectory = fs::current_path(ec);
  // Linux names the running program's file here; elsewhere the installed-data candidate is skipped.
  env.executable = fs::read_symlink("/proc/self/exe", ec);
  if (ec) env.executable.clear();
  env.dataOverride = dataOverride;
  env.xdgDataDirs = variable("XDG_DATA_DIRS");
  env.xdgConfigHome = variable("XDG_CONFIG_HOME");
  env.xdgDataHome = variable("XDG_DATA_HOME");
  env.home = variable("HOME");
  return env;
}

bool isDataFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / DATA_MARKER, ec);
}

bool isBuildTree(const fs::path& folder) {
  std::error_code ec;
  return isDataFolder(folder / "data") && fs::is_regular_file(folder / "CMakeCache.txt", ec);
}

DataPaths findDataPaths(const PathEnvironment& env) {
  DataPaths paths;
  const fs::path& cwd = env.workingDirectory;
  // An override replaces the whole search list, so no other candidate is tried.
  if (!env.dataOverride.empty()) {
    // A relative --data is taken from the working directory, like any path on the command line.
    paths.searched.push_back((cwd / env.dataOverride).lexically_normal());
  } else {
    paths.searched.push_back(cwd / "data");
    if (!env.executable.empty()) {
      paths.searched.push_back(
          (env.executable.parent_path() / ".." / "share" / kAppFolder / "data").lexically_normal());
    }
    // Unset or empty XDG_DATA_DIRS falls back to the standard default list.
    const std::string& dirs = env.xdgDataDirs.empty() ? kDefaultDataDirs : env.xdgDataDirs;
    std::size_t start = 0;
    // Looping while start <= size yields a final entry even after a trailing colon; find's npos is
    // clamped to size. Example "/a::/b" gives "/a", "" and "/b", and the empty entry is skipped as
    // not absolute. After the last entry start becomes size + 1 and the loop ends.
    while (start <= dirs.size()) {
      const std::size_t end = std::min(dirs.find(':', start), dirs.size());
      const fs::path entry = dirs.substr(start, end - start);
      if (entry.is_absolute()) paths.searched.push_back(entry / kAppFolder / "data");
      start = end + 1;
    }
  }
  // The first candidate holding the marker wins, in the order pushed: working directory, installed
  // share folder, XDG entries; none found leaves dataFolder empty.
  for (const fs::path& candidate : paths.searched) {
    if (isDataFolder(candidate)) {
      paths.dataFolder = candidate;
      break;
    }
  }

  paths.buildTree = isBuildTree(cwd);
  const fs::path configBase = baseDirectory(env.xdgConfigHome, env.home, ".config");
  const fs::path dataBase = baseDirectory(env.xdgDataHome, env.home, ".local/share");
  // With no home to write to, the working directory is the only place left.
  if (paths.buildTree || configBase.empty() || dataBase.empty()) {
    paths.configFolder = cwd / "cfg";
    paths.recordingFolder = cwd;
    paths.stateFolder = cwd / "states";
  } else {
    paths.configFolder = configBase / kAppFolder;
    paths.recordingFolder = dataBase / kAppFolder / "recordings";
    paths.stateFolder = dataBase / kAppFolder / "states";
  }
  return paths;
}

void useDataPaths(const DataPaths& paths) { g_paths = paths; }

const DataPaths& dataPaths() { return g_paths; }

std::string dataFile(const std::string& name) {
  // Only names longer than "data/" with that exact lowercase prefix and either slash are mapped.
  // Example "data\levels\a.bin" becomes the data folder joined with "levels/a.bin".
  if (name.size() <= 5 || name.compare(0, 4, "data") != 0 || (name[4] != '/' && name[4] != '\\')) {
    return name;
  }
  std::string rest = name.substr(5);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  return (g_paths.dataFolder / rest).string();
}

std::string describeDataPaths(const DataPaths& paths) {
  std::string text;
  // The searched list is printed only when no data folder was found.
  if (!paths.dataFolder.empty()) {
    text += "data:       " + paths.dataFolder.string() + "\n";
  } else {
    text += "data:       not found; searched for a folder holding " + std::string(DATA_MARKER) +
            " in:\n";
    for (const fs::path& place : paths.searched) text += "              " + place.string() + "\n";
  }
  text += "settings:   " + paths.configFolder.string() + "\n";
  text += "recordings: " + paths.recordingFolder.string() + "\n";
  text += "states:     " + paths.stateFolder.string() + "\n";
  return text;
}

}  // namespace vk
