// WAVE parsing: walks the RIFF chunks with every size checked against the bytes that remain.
#include "platform/wave_file.h"

#include <algorithm>
#include <utility>

namespace vk::platform {

namespace {

constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;
// One minute at the highest rate: a sample longer than that is not an effect. The limit holds for
// the data chunk's bytes and, since one byte of 8-bit mono becomes a whole stereo frame and a low
// rate is multiplied up to the output rate, for the frames decoded and the frames converted too.
constexpr std::size_t kMaxFrames = std::size_t{60} * kMaxRate;
constexpr std::size_t kMaxDataBytes = kMaxFrames * 4;

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
bool tagIs(const std::uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

bool fail(std::string& error, const char* reason) {
  error = reason;
  return false;
}

}  // namespace

bool decodeWave(const std::uint8_t* data, std::size_t size, int outputRate,
                std::vector<std::int16_t>& stereo, WaveFormat& format, std::string& error) {
  stereo.clear();
  format = WaveFormat{};
  if (size < 12 || !tagIs(data, "RIFF") || !tagIs(data + 8, "WAVE")) {
    return fail(error, "not a RIFF WAVE file");
  }
  // The RIFF size may be larger than the file (truncated) or smaller (trailing bytes): chunks are
  // walked within both limits.
  const std::size_t riffEnd = std::min<std::size_t>(size, std::size_t{le32(data + 4)} + 8);
  const std::uint8_t* fmt = nullptr;
  std::size_t fmtSize = 0;
  const std::uint8_t* samples = nullptr;
  std::size_t sampleBytes = 0;

  std::size_t at = 12;
  while (at + 8 <= riffEnd) {
    const std::uint8_t* chunk = data + at;
    const std::size_t chunkSize = le32(chunk + 4);
    if (chunkSize > riffEnd - at - 8) return fail(error, "a chunk runs past the end of the file");
    if (tagIs(chunk, "fmt ")) {
      if (fmt != nullptr) return fail(error, "two format chunks");
      fmt = chunk + 8;
      fmtSize = chunkSize;
    } else if (tagIs(chunk, "data")) {
      if (samples != nullptr) return fail(error, "two data chunks");
      samples = chunk + 8;
      sampleBytes = chunkSize;
    }
    at += 8 + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }
  if (fmt == nullptr) return fail(error, "no format chunk");
  if (samples == nullptr) return fail(error, "no data chunk");
  if (fmtSize < 16) return fail(error, "format chunk too short");

  std::uint16_t tag = le16(fmt);
  const int channels = le16(fmt + 2);
  const std::uint32_t rate = le32(fmt + 4);
  const int blockAlign = le16(fmt + 12);
  const int bits = le16(fmt + 14);
  if (tag == 0xFFFE) {  // extensible: the real format is the first two bytes of the sub-format
    if (fmtSize < 40) return fail(error, "extensible format chunk too short");
    tag = le16(fmt + 24);
  }
  if (tag != 1) return fail(error, "not PCM");
  if (channels != 1 && channels != 2) return fail(error, "only mono or stereo");
  if (bits != 8 && bits != 16) return fail(error, "only 8 or 16 bits per sample");
  if (rate < kMinRate || rate > kMaxRate) return fail(error, "sample rate out of range");
  if (blockAlign != channels * bits / 8) return fail(error, "inconsistent block alignment");
  if (sampleBytes > kMaxDataBytes) return fail(error, "sample too long");

  const std::size_t frames = sampleBytes / static_cast<std::size_t>(blockAlign);
  if (frames > kMaxFrames) return fail(error, "sample too long");
  if (outputRate > 0 && frames > 0 &&
      (frames - 1) * static_cast<std::uint64_t>(outputRate) / rate + 1 > kMaxFrames) {
    return fail(error, "sample too long at the output rate");
  }
  std::vector<std::int16_t> decoded(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) {
    const std::uint8_t* frame = samples + f * static_cast<std::size_t>(blockAlign);
    std::int16_t value[2];
    for (int c = 0; c < channels; ++c) {
      value[c] = bits == 8 ? static_cast<std::int16_t>((frame[c] - 128) * 256)
                           : static_cast<std::int16_t>(le16(frame + 2 * c));
    }
    decoded[2 * f] = value[0];
    decoded[2 * f + 1] = channels == 2 ? value[1] : value[0];
  }
  format.channels = channels;
  format.sampleRate = static_cast<int>(rate);
  format.bitsPerSample = bits;
  format.frames = frames;
  stereo = static_cast<int>(rate) == outputRate
               ? std::move(decoded)
               : resampleStereo(decoded, static_cast<int>(rate), outputRate);
  return true;
}

std::vector<std::int16_t> resampleStereo(const std::vector<std::int16_t>& stereo, int fromRate,
                                         int toRate) {
  const std::uint64_t inFrames = stereo.size() / 2;
  if (inFrames == 0 || fromRate <= 0 || toRate <= 0) return {};
  // Output frame i sits at input position i * fromRate / toRate; the last output frame is the
  // last one whose position lies inside the input.
  const std::uint64_t outFrames = ((inFrames - 1) * toRate) / fromRate + 1;
  std::vector<std::int16_t> out(outFrames * 2);
  for (std::uint64_t i = 0; i < outFrames; ++i) {
    const std::uint64_t num = i * static_cast<std::uint64_t>(fromRate);
    const std::uint64_t index = num / toRate;
    const std::int64_t frac = static_cast<std::int64_t>(num % toRate);
    const std::uint64_t next = index + 1 < inFrames ? index + 1 : index;
    for (int c = 0; c < 2; ++c) {
      const std::int64_t a = stereo[2 * index + c];
      const std::int64_t b = stereo[2 * next + c];
      out[2 * i + c] = static_cast<std::int16_t>(a + (b - a) * frac / toRate);
    }
  }
  return out;
}

}  // namespace vk::platform
