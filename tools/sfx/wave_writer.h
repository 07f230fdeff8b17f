// Writes WAVE files: PCM of any channel count, rate and 8 or 16 bits, with the extras real files
// can carry (an extensible format chunk, an odd-sized chunk before the data, a RIFF size past the
// end). The effect generator writes its sounds with it; the reader's tests and fuzzer their inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk::tools {

struct WaveLayout {
  int channels = 1;
  int rate = 44100;
  int bits = 16;
  bool extensible = false;
  bool oddChunkBeforeData = false;
  std::uint32_t riffSizeExtra = 0;  // added to the RIFF size: a file cut short
};

// samples are in the file's own layout, channels interleaved: 8-bit values 0..255, 16-bit signed.
// An odd-sized data chunk gets its pad byte.
inline std::vector<std::uint8_t> writeWave(const WaveLayout& l, const std::vector<int>& samples) {
  std::vector<std::uint8_t> b;
  auto put16 = [&](std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const std::uint32_t channels = static_cast<std::uint32_t>(l.channels);
  const std::uint32_t bits = static_cast<std::uint32_t>(l.bits);
  const std::uint32_t rate = static_cast<std::uint32_t>(l.rate);
  const std::uint32_t block = channels * bits / 8;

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
    tag("abc");  // three bytes and the pad byte (the string's terminating zero)
  }
  tag("data");
  put32(static_cast<std::uint32_t>(samples.size() * (bits / 8)));
  for (int s : samples) {
    if (bits == 8) {
      b.push_back(static_cast<std::uint8_t>(s));
    } else {
      put16(static_cast<std::uint32_t>(s) & 0xFFFF);
    }
  }
  if (b.size() % 2 != 0) b.push_back(0);
  const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8) + l.riffSizeExtra;
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return b;
}

}  // namespace vk::tools
