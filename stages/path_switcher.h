// PathSwitcher: an invisible line that sets a player's collision layer and drawing layer to the
// values of the side it has just entered. Switchers at a loop's entry and exit let a character
// pass under the loop's entrance on one collision set and run around it on the other.
#pragma once

#include <cstdint>

#include "objects/game_object.h"

namespace vk {

// Creation parameter bits.
namespace PathSwitcherParam {
inline constexpr std::uint32_t LENGTH_MASK = 0x3;        // half length 32, 64, 128 or 256 (x SCALE)
inline constexpr std::uint32_t HORIZONTAL = 0x4;         // sides above/below instead of left/right
inline constexpr std::uint32_t FIRST_COLLISION = 0x8;    // first side's collision layer 1
inline constexpr std::uint32_t SECOND_COLLISION = 0x10;  // second side's collision layer 1
inline constexpr std::uint32_t FIRST_FRONT = 0x20;       // first side drawn in layer 1, else 3
inline constexpr std::uint32_t SECOND_FRONT = 0x40;      // second side drawn in layer 1, else 3
inline constexpr std::uint32_t GROUND_ONLY = 0x80;       // airborne characters are not switched
inline constexpr std::uint32_t WIDE_COLLISION = 0x08000000;  // collision layers from bits 8..23
inline constexpr std::uint32_t WIDE_DRAWING = 0x80000000;    // drawing layers from bits 24..30
}  // namespace PathSwitcherParam

class PathSwitcher : public GameObject {
 public:
  PathSwitcher(RealVec position, std::uint32_t param);

  Real halfLength;
  std::uint8_t sideFlags[PLAYER_TABLE_SIZE] = {};  // 1: the second side's settings applied last
};

}  // namespace vk
