// FlipLauncher: an invisible point on the ground that throws Rokko into the air with a forward
// tumble when it runs over it fast enough in the launcher's direction. Vesko runs over it
// unaffected. The tumble itself, its frames and its end on landing belong to the character.
//
// Creation parameter: bit 0 the direction (0 throws to the right, 1 to the left), kept in bit 0
// of status; the other bits are ignored. It is never drawn.
#pragma once

#include <cstdint>

#include "objects/stage_world.h"

namespace vk {

namespace FlipLauncherParam {
inline constexpr std::uint32_t LEFT = 0x1;
}  // namespace FlipLauncherParam

class FlipLauncher : public GameObject {
 public:
  // Needs no archive and cannot fail; the world is not used.
  FlipLauncher(StageWorld& world, RealVec position, std::int32_t param);
};

}  // namespace vk
