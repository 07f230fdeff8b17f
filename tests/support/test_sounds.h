// Small generated sounds for audio tests: Ogg Vorbis tracks (encoded with the music tool's
// encoder), WAVE files in any PCM layout, and a reference decode of a track straight through.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ogg_stream.h"
#include "tools/sfx/wave_writer.h"
#include "vorbis_writer.h"

namespace vk::testing_support {

// A stereo test track: different tones left and right (a swap of the channels shows), with a
// slow amplitude ripple so that no two places look alike.
inline std::vector<std::uint8_t> makeTrack(std::size_t frames, double leftHz = 440,
                                           double rightHz = 660) {
  std::vector<float> pcm(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / 44100;
    const double ripple = 0.5 + 0.3 * std::sin(2 * 3.14159265358979 * 1.7 * t);
    pcm[2 * i] = static_cast<float>(ripple * std::sin(2 * 3.14159265358979 * leftHz * t));
    pcm[2 * i + 1] = static_cast<float>(ripple * std::sin(2 * 3.14159265358979 * rightHz * t));
  }
  std::vector<std::uint8_t> ogg;
  std::string error;
  tools::encodeOggVorbis(pcm, 44100, 0.1f, 1234, "test", ogg, error);
  return ogg;
}

// What a decoder gives for the whole track, interleaved stereo.
inline std::vector<std::int16_t> decodeTrack(const std::vector<std::uint8_t>& ogg) {
  platform::OggStream stream;
  std::string error;
  std::vector<std::int16_t> out;
  if (!stream.open(ogg, 44100, error)) return out;
  std::vector<std::int16_t> block(4096 * 2);
  for (;;) {
    const std::size_t got = stream.read(block.data(), 4096);
    if (got == 0) break;
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got * 2));
  }
  return out;
}

// A WAVE file holding the given samples (already in the file's sample layout: 8-bit values 0..255 or
// 16-bit signed, channels interleaved).
inline std::vector<std::uint8_t> makeWave(const tools::WaveLayout& layout,
                                          const std::vector<int>& samples) {
  return tools::writeWave(layout, samples);
}

// A mono 16-bit effect of the given length: a ramp, so every frame differs from its neighbours.
inline std::vector<std::uint8_t> makeEffect(std::size_t frames) {
  std::vector<int> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<int>(i % 20000) - 10000;
  return makeWave({}, samples);
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vk::testing_support
