// PathSwitcher: an invisible line that sets a player's collision layer and drawing layer to the
// values of the side it has just entered. Switchers at a loop's entry and exit let a character
// pass under the loop's entrance on one collision set and run around it on the other.
#pragma once

#include <cstdint>

#include "objects/stage_world.h"
#include "stages/crossing_line.h"

namespace vk {

// Creation parameter bits (0..2: CrossingLineParam).
namespace PathSwitcherParam {
inline constexpr std::uint32_t FIRST_COLLISION = 0x8;    // first side's collision layer 1
inline constexpr std::uint32_t SECOND_COLLISION = 0x10;  // second side's collision layer 1
inline constexpr std::uint32_t FIRST_FRONT = 0x20;       // first side drawn in layer 1, else 3
inline constexpr std::uint32_t SECOND_FRONT = 0x40;      // second side drawn in layer 1, else 3
inline constexpr std::uint32_t GROUND_ONLY = 0x80;       // airborne characters are not switched
inline constexpr std::uint32_t WIDE_COLLISION = 0x08000000;  // collision layers from bits 8..23
inline constexpr std::uint32_t WIDE_DRAWING = 0x80000000;    // drawing layers from bits 24..30
}  // namespace PathSwitcherParam

class PathSwitcher : public CrossingLine {
 public:
  // Needs no archive and cannot fail; the world is not used.
  PathSwitcher(StageWorld& world, RealVec position, std::int32_t param);
};

}  // namespace vk
