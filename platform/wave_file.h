// WAVE file reader for short sound samples: PCM 8-bit unsigned or 16-bit signed, mono or stereo,
// any rate from 4000 to 192000 Hz, converted to interleaved 16-bit stereo at the output rate.
//
// Malformed input (wrong magic, missing or inconsistent chunks, a chunk running past the end of
// the data, unsupported format) is refused with a reason; nothing is read outside the given bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vk::platform {

struct WaveFormat {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::size_t frames = 0;
};

// Decodes the bytes of a WAVE file into stereo (frames * 2 values). False, with error set, when
// the file is malformed or unsupported, or longer than one minute at 192000 Hz as stored or once
// converted to outputRate; stereo is then empty and format all zero.
bool decodeWave(const std::uint8_t* data, std::size_t size, int outputRate,
                std::vector<std::int16_t>& stereo, WaveFormat& format, std::string& error);

// Linear-interpolation rate conversion of interleaved stereo, exact integer arithmetic.
std::vector<std::int16_t> resampleStereo(const std::vector<std::int16_t>& stereo, int fromRate,
                                         int toRate);

}  // namespace vk::platform
