// stage_compiler: turns a stage description into the stage archive, and on request a review
// preview and the physics lab's terrain text.
//   stage_compiler STAGE PALETTE OUT.kpa [--preview OUT.png] [--terrain OUT.terrain]
// Depends on the stage description parser, the painter (cairo) and the archive writer.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/kpa/archive_writer.h"
#include "tools/object_art/object_artwork.h"
#include "tools/stages/palette.h"
#include "tools/stages/stage_description.h"
#include "tools/stages/stage_painter.h"

int main(int argc, char** argv) {
  using namespace vk::tools;
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: stage_compiler STAGE PALETTE OUT.kpa [--preview OUT.png] "
                 "[--terrain OUT.terrain]\n");
    return 2;
  }
  std::string preview;
  std::string terrain;
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--preview" || arg == "--terrain") && i + 1 < argc) {
      (arg == "--preview" ? preview : terrain) = argv[++i];
    } else {
      std::fprintf(stderr, "stage_compiler: unknown argument '%s'\n", argv[i]);
      return 2;
    }
  }
  try {
    const StageDescription stage = loadStageDescription(argv[1]);
    const Palette palette = Palette::load(argv[2]);
    StagePictures pictures;
    paintStage(stage, palette, pictures);
    writeArchiveFile(stageArchive(stage, pictures), argv[3]);
    if (!preview.empty()) writePreview(stage, pictures, drawObjectArchives(palette), preview);
    if (!terrain.empty()) {
      std::ofstream out(terrain);
      out << labTerrainText(stage);
      if (!out) throw std::runtime_error(terrain + ": cannot write");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stage_compiler: %s\n", e.what());
    return 1;
  }
  return 0;
}
