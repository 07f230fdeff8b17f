// How the editor plays the stage it edits: the program of the description's scale, started on a
// copy of the description, from the stage's starts or from a point of the editor's choosing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vk::editor {

struct PlayPoint {
  int x = 0;
  int y = 0;
};

// The command line (program first) that plays `stageFile`: showcaseNx of the scale, beside the
// editor in `programDir`, in a window with the saved controllers, player 2 joining when
// `players` is 2, and player 1 placed at `from` when given.
std::vector<std::string> playCommand(const std::string& programDir, int scale,
                                     const std::string& stageFile, int players,
                                     std::optional<PlayPoint> from);

}  // namespace vk::editor
