// Building a playable stage from a description file while the program runs, with the same parser
// and painter that make the built-in stages' archives (the archive is kept in memory), and the
// row and block a build's stage table would hold: the starts, the objects of the `object` lines
// with the sprite archives they need, the music and the game the description names.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "stages/file_stage.h"
#include "tools/stages/stage_description.h"

namespace vk::tools {

// What went wrong, as "FILE:LINE: what" (LINE 1 for what concerns the whole file).
struct StageFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct StageFileOptions {
  int scale = 1;                      // the program's SCALE: a description for another is refused
  std::optional<RealVec> player1Start;  // in place of the description's first start
};

// The row and block from a parsed description (no pictures): what the program creates.
FileStage fileStageTables(const StageDescription& stage, const std::string& source,
                          const StageFileOptions& options);

// Reads, parses, checks and paints the file into a stage ready to install. Throws StageFileError.
std::shared_ptr<const FileStage> buildStageFile(const std::string& path,
                                                const StageFileOptions& options);

// The SCALE of the program this is linked into.
int programScale();

// The palette the stage pictures are painted in (content/palette.txt, compiled in).
const char* stagePaletteText();

}  // namespace vk::tools
