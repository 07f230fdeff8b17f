// MovingPlatform: a platform players stand on that stands still or swings with a shared
// oscillator, and sinks a little, smoothly, while someone stands on it.
//
// Creation parameter:
//   bits 0..3  movement: 1 horizontal with oscillator 6, 2 horizontal with oscillator 7,
//              3 vertical with oscillator 6, 4 vertical with oscillator 7 (vertical platforms do
//              not sink), anything else stands still
//   bit 31     reversed: the offset is 64 x SCALE - floor(value) instead of floor(value)
// Its home position (the creation position) is kept in textureOffset, which drawing never reads.
#pragma once

#include <cstdint>

#include "core/angle.h"
#include "objects/oscillator_bank.h"
#include "objects/stage_world.h"

namespace vk {

namespace MovingPlatformParam {
inline constexpr std::uint32_t KIND_MASK = 0xF;
inline constexpr std::uint32_t HORIZONTAL_6 = 1;
inline constexpr std::uint32_t HORIZONTAL_7 = 2;
inline constexpr std::uint32_t VERTICAL_6 = 3;
inline constexpr std::uint32_t VERTICAL_7 = 4;
inline constexpr std::uint32_t REVERSED = 0x80000000;
}  // namespace MovingPlatformParam

class MovingPlatform : public GameObject {
 public:
  static constexpr std::int32_t ARCHIVE_ID = 40126994;  // "vkx_platforms.kpa"
  static constexpr int LAYER = 5;

  // Throws FAILURE_OBJECT_ARCHIVE (0) when the platforms archive is not loaded.
  MovingPlatform(StageWorld& world, RealVec position, std::int32_t param);

  Real baseY;        // y of the top position before sinking
  Angle sinkAngle;   // 0 not sunk .. a quarter turn fully sunk
  const OscillatorBank* oscillators;
};

}  // namespace vk
