// Spring: a solid box on the ground (the solid block's collision, with the spring's own size)
// that throws every player standing on its top straight up, and shows itself compressed.
//
// Creation parameter:
//   bit 0 (0x01)  a launched Rokko also tumbles: one forward turn, drawn with type 5's mirroring
//   bit 1 (0x02)  weak: launch speed 10 x SCALE instead of 16 x SCALE, animations 2/3 instead of
//                 0/1 (rest/compressed); also the launched Rokko's tumble count
//   bit 2 (0x04)  the launched player's collision layer becomes 0
//   bit 3 (0x08)  the launched player's collision layer becomes 1 (wins when bit 2 is set too)
//   bit 7 (0x80)  the launched player loses its horizontal speed
// Its size is frame 0's origin of the springs archive at SCALE / 4. Status: bits 0..15 the players
// standing on it, bit 16 + i the player of entry i held against a side (as a solid block's).
#pragma once

#include <cstdint>

#include "objects/stage_world.h"

namespace vk {

namespace SpringParam {
inline constexpr std::uint32_t TUMBLE = 0x01;
inline constexpr std::uint32_t WEAK = 0x02;
inline constexpr std::uint32_t LAYER_0 = 0x04;
inline constexpr std::uint32_t LAYER_1 = 0x08;
inline constexpr std::uint32_t STOP_X = 0x80;
}  // namespace SpringParam

class Spring : public GameObject {
 public:
  static constexpr std::int32_t ARCHIVE_ID = 0x03B80D4E;  // "vkx_springs.kpa"
  static constexpr int LAYER = 5;
  static constexpr int EFFECT = 7;  // the sound system's spring effect
  // Animations of the springs archive: rest, and compressed (which returns to rest by itself).
  static constexpr int NORMAL_REST = 0;
  static constexpr int WEAK_REST = 2;

  // Throws FAILURE_OBJECT_ARCHIVE (0) when the springs archive is not loaded.
  Spring(StageWorld& world, RealVec position, std::int32_t param);

  Real launchSpeed;       // world units per tick, negative: upwards
  std::int32_t parameter;
  int restAnimation;      // 0 or 2; the compressed animation is the next one
};

}  // namespace vk
