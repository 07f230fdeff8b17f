// The stage objects' sprite archives, drawn with cairo in the stages' palette.
//
// Everything is drawn at four times the base size (the game scales sprites by SCALE / 4); a
// frame's origin is what the objects read as their size (half width, top offset), and the image
// offset places the picture around the object's position. Fixed shapes only: two runs give the
// same bytes. The stage compiler's preview draws the same sprites over the stages.
#pragma once

#include <string>
#include <vector>

#include "tools/kpa/archive_writer.h"
#include "tools/stages/palette.h"

namespace vk::tools {

struct NamedArchive {
  std::string name;  // file name without ".kpa"
  WriterArchive archive;
};

// vkx_platforms, vkx_solids, vkx_bridges, vkx_springs, vkx_chains, vkx_pindrake, in this order.
std::vector<NamedArchive> drawObjectArchives(const Palette& palette);

}  // namespace vk::tools
