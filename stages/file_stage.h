// A stage read from a description file while the program runs, in place of the build's tables:
// the same row and block a table holds, with the stage archive's bytes in memory. The program
// builds one (tools/stages/stage_file.h) and installs it; while one is installed a played stage
// (not the attract demo) is set up from it, whatever the stage number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stages/stage_info.h"

namespace vk {

struct FileStage {
  std::string source;                    // the description's path, for messages
  StageInfo row{};                       // archivePath is the source
  std::vector<std::uint8_t> archive;     // the stage archive, as a file would hold it
  std::vector<const char*> objectArchives;  // static paths (stages/stage_object_kinds.h)
  std::vector<StageObjectPlacement> objects;
  std::uint8_t music = 1;
  std::uint8_t demoMusic = 1;
  const StageGame* game = nullptr;

  // The block, pointing into this stage's own vectors.
  StageBlock block() const;
};

// Installs the stage every played stage is set up from (null: the build's tables again).
void useFileStage(std::shared_ptr<const FileStage> stage);
// The installed stage, or null.
const FileStage* fileStage();

}  // namespace vk
