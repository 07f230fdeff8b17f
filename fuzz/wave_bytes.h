// The WAVE reader's fuzzer and seeds write their files from interleaved 16-bit stereo, in any
// layout the reader takes, through the project's WAVE writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/sfx/wave_writer.h"

namespace vk::fuzzing {

using WaveLayout = tools::WaveLayout;

// The file for stereo (2 values a frame). Mono keeps the left value; 8 bits keep the high byte
// (so a reader's 8-bit decode, v * 256, gives the value back exactly when its low byte is 0).
inline std::vector<std::uint8_t> waveBytes(const WaveLayout& l,
                                           const std::vector<std::int16_t>& stereo) {
  std::vector<int> samples;
  for (std::size_t f = 0; f < stereo.size() / 2; ++f) {
    for (int c = 0; c < l.channels; ++c) {
      const std::int16_t v = stereo[2 * f + static_cast<std::size_t>(c)];
      samples.push_back(l.bits == 8 ? (v >> 8) + 128 : v);
    }
  }
  return tools::writeWave(l, samples);
}

}  // namespace vk::fuzzing
