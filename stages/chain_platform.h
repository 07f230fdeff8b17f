// ChainPlatform: a platform hanging from a fixed anchor on a chain of links, swinging with
// oscillator 4 through half a turn below the anchor (the oscillator's centre hangs it straight
// down). Players stand on the platform with the shared standing routines; the links are only drawn.
//
// Creation parameter:
//   bits 0..30  the link count N (at least 2)
//   bit 31      mirrored: the swing runs the other way round (x offsets negated)
// The platform owns its links: ChainLink objects in heap slots of their own, linked from the
// platform along next, drawn in layer 6 (link 0 with the first-link frame), and deleted with it.
// Link i hangs 16 x SCALE x i below the anchor, the platform 16 x SCALE x N - 8 x SCALE. Its size
// is frame 2's origin at SCALE / 4. Status bits 0..15: the players standing on it.
#pragma once

#include <cstdint>

#include "objects/oscillator_bank.h"
#include "objects/stage_world.h"

namespace vk {

namespace ChainPlatformParam {
inline constexpr std::uint32_t LINK_COUNT_MASK = 0x7FFFFFFF;
inline constexpr std::uint32_t MIRRORED = 0x80000000;
}  // namespace ChainPlatformParam

// Thrown (as an int) by a chain platform with fewer than two links.
inline constexpr int FAILURE_CHAIN_TOO_SHORT = 1;

// One link of the chain: drawn only; the platform places it every tick.
class ChainLink : public GameObject {
 public:
  Real hangDistance;  // world units from the anchor along the chain
};

class ChainPlatform : public GameObject {
 public:
  static constexpr std::int32_t ARCHIVE_ID = 0x01A767EF;  // "vkx_chains.kpa"
  static constexpr int PLATFORM_LAYER = 5;
  static constexpr int LINK_LAYER = 6;
  static constexpr std::int16_t FIRST_LINK_FRAME = 0;
  static constexpr std::int16_t LINK_FRAME = 1;
  static constexpr std::int16_t PLATFORM_FRAME = 2;
  static constexpr int SWING_OSCILLATOR = 4;

  // Throws FAILURE_OBJECT_ARCHIVE (0) when the chains archive is not loaded and
  // FAILURE_CHAIN_TOO_SHORT (1) for fewer than two links.
  ChainPlatform(StageWorld& world, RealVec position, std::int32_t param);
  // Deletes every link along next.
  ~ChainPlatform() override;

  int linkCount() const;
  // Link k along next (0 .. N-1), or null when the chain ends before it.
  ChainLink* link(int k) const;

  RealVec anchor;     // where the chain hangs from (the creation position)
  Real hangDistance;  // world units from the anchor to the platform's centre
  const OscillatorBank* oscillators;
};

}  // namespace vk
