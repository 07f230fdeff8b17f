// The command line that plays a description.
#include "tools/editor/play_command.h"

#include <filesystem>

namespace vk::editor {

std::vector<std::string> playCommand(const std::string& programDir, int scale,
                                     const std::string& stageFile, int players,
                                     std::optional<PlayPoint> from, const std::string& dataDir) {
  // The scale picks the program, so scale 2 gives programDir + "/showcase2x". The options follow
  // in a fixed order, and a players value other than 2 adds nothing.
  std::vector<std::string> args = {programDir + "/showcase" + std::to_string(scale) + "x",
                                   "--window", "--stage-file", stageFile};
  if (players == 2) args.insert(args.end(), {"--players", "2"});
  if (!dataDir.empty()) args.insert(args.end(), {"--data", dataDir});
  if (from)
    args.insert(args.end(), {"--start-at", std::to_string(from->x), std::to_string(from->y)});
  return args;
}

std::string buildTreeData(const std::string& programDir) {
  // This is the folder beside the program's own: for /a/build/bin it is /a/build/data. With the
  // error_code overload, a path that cannot be checked counts as absent instead of throwing.
  const std::filesystem::path data = std::filesystem::path(programDir).parent_path() / "data";
  std::error_code error;
  return std::filesystem::exists(data / "kpa" / "vkx_font.kpa", error) ? data.string()
                                                                       : std::string();
}

}  // namespace vk::editor
