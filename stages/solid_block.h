// SolidBlock: a box solid from every side. Players stand on its top, bump their heads on its
// underside and are pushed away by its sides; it may move with an oscillator, carrying whoever
// stands on it and shoving whoever is in its way.
//
// Creation parameter (offset(i, R) = floor(value of oscillator i), or R - that when bit 31 is set):
//   bits 0..3  1: x = home x + offset(1, 24 x SCALE)   4: y = home y - offset(1, 56 x SCALE)
//              2: x = home x + offset(6, 64 x SCALE)   5: y = home y - offset(6, 64 x SCALE)
//              3: x = home x + offset(7, 64 x SCALE)   6: y = home y - offset(7, 64 x SCALE)
//              anything else stands still
//   bit 31     reversed motion
// Status: bits 0..15 the players standing on it, bit 16 + i the player of entry i held against a
// side. Its home position (the creation position) is kept in textureOffset.
#pragma once

#include <cstdint>

#include "core/real.h"
#include "objects/oscillator_bank.h"
#include "objects/stage_world.h"

namespace vk {

namespace SolidBlockParam {
inline constexpr std::uint32_t KIND_MASK = 0xF;
inline constexpr std::uint32_t REVERSED = 0x80000000;
}  // namespace SolidBlockParam

// Status bit of a player held against one of the block's sides.
inline constexpr std::uint32_t sideBit(const PlayerEntry& entry) { return 1u << (16 + entry.index); }

class SolidBlock : public GameObject {
 public:
  static constexpr std::int32_t ARCHIVE_ID = 743743748;  // "vkx_solids.kpa"
  static constexpr int LAYER = 5;

  // Throws FAILURE_OBJECT_ARCHIVE (0) when the solids archive is not loaded.
  SolidBlock(StageWorld& world, RealVec position, std::int32_t param);

  const OscillatorBank* oscillators;
};

// The per-player step of a solid object of half width w and half height h, whose top lies t above
// its position for a standing player and whose x before this tick's movement was previousX: a
// standing player is kept on (out to the same edge as the top lands one) and carried, any other
// one collides with the box.
void collideSolid(GameObject& object, const PlayerEntry& entry, Real w, Real h, Real t,
                  Real previousX);
// Lets go of a player held against a side: clears its side bit and its PUSHING. With onlyIfPushing
// set, does nothing unless the side bit is set.
void releaseSide(GameObject& object, const PlayerEntry& entry, bool onlyIfPushing);

}  // namespace vk
