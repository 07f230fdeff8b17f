// object_art: draws the stage objects' sprite archives in the stages' palette.
//   object_art PALETTE OUT_DIR
// Writes vkx_platforms, vkx_solids, vkx_bridges, vkx_springs, vkx_chains and vkx_pindrake (.kpa).
#include <cstdio>
#include <exception>
#include <string>

#include "tools/kpa/archive_writer.h"
#include "tools/object_art/object_artwork.h"
#include "tools/stages/palette.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: object_art PALETTE OUT_DIR\n");
    return 2;
  }
  try {
    const vk::tools::Palette palette = vk::tools::Palette::load(argv[1]);
    for (const auto& entry : vk::tools::drawObjectArchives(palette)) {
      vk::tools::writeArchiveFile(entry.archive, std::string(argv[2]) + "/" + entry.name + ".kpa");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "object_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
