// The frame-skip rule: which ticks draw a frame when the machine falls behind.
//
// Row k of the table lets 32 - k of every 32 consecutive ticks draw; the row is chosen by the whole
// number of ticks of lateness (skipLag), at most 31, and bit (tick counter mod 32) of the row says
// whether this tick draws. A tick that does not draw pays back one tick of lateness.
#pragma once

#include <array>
#include <cstdint>

namespace vk {

extern const std::array<std::uint32_t, 32> FRAME_SKIP_TABLE;

// Row for a given lateness: floor(skipLag), limited to 0..31.
int frameSkipLevel(float skipLag);
// Whether tick number tickCounter draws a frame at this lateness.
bool frameSkipDraws(float skipLag, std::uint32_t tickCounter);

}  // namespace vk
