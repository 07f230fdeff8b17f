// A small WAVE writer for the WAVE reader's fuzzer and its seed corpus: PCM in any layout the
// reader takes, written from interleaved 16-bit stereo, with the optional extras real files carry
// (an extensible format chunk, an odd-sized chunk before the data, a RIFF size past the end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk::fuzzing {

struct WaveLayout {
  int channels = 1;
  int rate = 44100;
  int bits = 16;
  bool extensible = false;
  bool oddChunkBeforeData = false;
  std::uint32_t riffSizeExtra = 0;  // added to the RIFF size: a file cut short
};

// The file for stereo (2 values a frame). Mono keeps the left value; 8 bits keep the high byte
// (so a reader's 8-bit decode, v * 256, gives the value back exactly when its low byte is 0).
inline std::vector<std::uint8_t> waveBytes(const WaveLayout& l,
                                           const std::vector<std::int16_t>& stereo) {
  std::vector<std::uint8_t> b;
  auto put16 = [&](std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  const std::uint32_t channels = static_cast<std::uint32_t>(l.channels);
  const std::uint32_t bits = static_cast<std::uint32_t>(l.bits);
  const std::uint32_t rate = static_cast<std::uint32_t>(l.rate);
  const std::uint32_t block = channels * bits / 8;
  const std::size_t frames = stereo.size() / 2;

  tag("RIFF");
  put32(0);  // patched at the end
  tag("WAVE");
  tag("fmt ");
  put32(l.extensible ? 40 : 16);
  put16(l.extensible ? 0xFFFE : 1);
  put16(channels);
  put32(rate);
  put32(rate * block);
  put16(block);
  put16(bits);
  if (l.extensible) {
    put16(22);       // extra bytes
    put16(bits);     // valid bits
    put32(channels == 1 ? 0x4 : 0x3);  // speaker mask
    put16(1);        // sub-format: PCM, then the rest of its GUID
    const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), rest, rest + 14);
  }
  if (l.oddChunkBeforeData) {
    tag("LIST");
    put32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
  }
  tag("data");
  put32(static_cast<std::uint32_t>(frames * block));
  for (std::size_t f = 0; f < frames; ++f) {
    for (std::uint32_t c = 0; c < channels; ++c) {
      const std::int16_t v = stereo[2 * f + c];
      if (bits == 8) {
        b.push_back(static_cast<std::uint8_t>((v >> 8) + 128));
      } else {
        put16(static_cast<std::uint16_t>(v));
      }
    }
  }
  if (b.size() % 2 != 0) b.push_back(0);
  const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8) + l.riffSizeExtra;
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return b;
}

}  // namespace vk::fuzzing
