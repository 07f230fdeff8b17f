// RollTrigger: an invisible line that curls a character into a roll when it crosses towards the
// "on" side and releases the forced roll when it crosses back. A pair at the ends of a tunnel
// makes characters roll through it.
//
// Creation parameter bits (0..2 as for every crossing line: half length, horizontal line):
//   3  0: entering the second side (right/below) is the on crossing; 1: entering the first side
//   4  leave forcedRoll untouched (the on crossing still curls the character)
//   5  horizontal line only: the on crossing also puts the character on the ground, standing on
//      a wall (ground angle a quarter turn); entering downwards also stops it
//   6  the on crossing sets forcedRoll to -127 (no steering) instead of 1; on a vertical line it
//      also sets the ground speed to 5.5 x SCALE in the crossing's direction
//   7  react only to characters on the ground
#pragma once

#include <cstdint>

#include "objects/stage_world.h"
#include "stages/crossing_line.h"

namespace vk {

namespace RollTriggerParam {
inline constexpr std::uint32_t ON_ENTERING_FIRST = 0x8;
inline constexpr std::uint32_t KEEP_FORCED_ROLL = 0x10;
inline constexpr std::uint32_t ONTO_WALL = 0x20;
inline constexpr std::uint32_t NO_STEERING = 0x40;
inline constexpr std::uint32_t GROUND_ONLY = 0x80;
}  // namespace RollTriggerParam

class RollTrigger : public CrossingLine {
 public:
  // Needs no archive and cannot fail; the world is not used.
  RollTrigger(StageWorld& world, RealVec position, std::int32_t param);
};

}  // namespace vk
