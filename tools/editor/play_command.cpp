// The command line that plays a description.
#include "tools/editor/play_command.h"

namespace vk::editor {

std::vector<std::string> playCommand(const std::string& programDir, int scale,
                                     const std::string& stageFile, int players,
                                     std::optional<PlayPoint> from) {
  std::vector<std::string> args = {programDir + "/showcase" + std::to_string(scale) + "x",
                                   "--window", "--stage-file", stageFile};
  if (players == 2) args.insert(args.end(), {"--players", "2"});
  if (from) args.insert(args.end(), {"--start-at", std::to_string(from->x), std::to_string(from->y)});
  return args;
}

}  // namespace vk::editor
