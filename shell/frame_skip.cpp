#include "shell/frame_skip.h"

#include <cmath>

namespace vk {

// Row 7 clears bits 0, 5, 9, 14, 18, 23 and 27: 25 of 32 ticks draw, the gaps 4 or 5 ticks wide,
// between the spacing of row 6 (every 5-6 ticks) and row 8 (every 4 ticks).
const std::array<std::uint32_t, 32> FRAME_SKIP_TABLE = {
    0xFFFFFFFF, 0xFFFFFFFE, 0xFFFEFFFE, 0xFFBFF7FE, 0xFEFEFEFE, 0xFDF7DF7E, 0xFBDEF7BE, 0xF77BBDDE,
    0xEEEEEEEE, 0xEDDBB76E, 0xDB76DB76, 0xDB6DADB6, 0xB6DAD6D6, 0xB6D5B56A, 0xB55AB6AA, 0xAAABAAAA,
    0xAAAAAAAA, 0xAAAA2AAA, 0xA552A4AA, 0xA495254A, 0xA4929494, 0x92492924, 0x92449244, 0x89122448,
    0x88888888, 0x88442210, 0x82108420, 0x81041040, 0x80808080, 0x80200400, 0x80008000, 0x80000000,
};

int frameSkipLevel(float skipLag) {
  const float level = std::floor(skipLag);
  if (!(level > 0.0f)) return 0;  // negative lateness (and NaN) draws every frame
  if (level >= 31.0f) return 31;
  return static_cast<int>(level);
}

bool frameSkipDraws(float skipLag, std::uint32_t tickCounter) {
  const std::uint32_t row = FRAME_SKIP_TABLE[static_cast<std::size_t>(frameSkipLevel(skipLag))];
  return ((row >> (tickCounter % 32u)) & 1u) != 0;
}

}  // namespace vk
