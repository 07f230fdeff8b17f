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
// `players` is 2, and player 1 placed at `from` when given. `dataDir`, when not empty, is the
// data the program reads (a build tree's, which the program finds only from that tree).
std::vector<std::string> playCommand(const std::string& programDir, int scale,
                                     const std::string& stageFile, int players,
                                     std::optional<PlayPoint> from,
                                     const std::string& dataDir = {});
// The data folder of the build tree the editor runs in (`programDir`/../data, when it holds the
// game's data), or empty: an installed program finds its own.
std::string buildTreeData(const std::string& programDir);

}  // namespace vk::editor
