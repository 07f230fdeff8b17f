// Decoration: an animated picture of the stage (reeds, flowers, small creatures) with no collision;
// it touches no player.
//
// Creation parameter: the animation number in the decoration archive; bit 0 also draws it
// mirrored left-right. Drawn in layer 5 at SCALE / 4.
#pragma once

#include <cstdint>

#include "objects/stage_world.h"

namespace vk {

class Decoration : public GameObject {
 public:
  static constexpr std::int32_t ARCHIVE_ID = 0x054551B9;  // "vkx_pindrake.kpa"
  static constexpr int LAYER = 5;

  // Throws FAILURE_OBJECT_ARCHIVE (0) when the decoration archive is not loaded.
  Decoration(StageWorld& world, RealVec position, std::int32_t param);
};

}  // namespace vk
