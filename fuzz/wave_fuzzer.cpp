// libFuzzer target for the WAVE reader (ASan + UBSan).
//
// Each input is decoded for the game's 44100 Hz output and at its own rate. Beyond not crashing:
// a refused file leaves the outputs empty and zero; an accepted one has the layout it reports,
// its conversion to 44100 Hz has the length the converter promises, keeps every input frame it
// lands on and puts every other frame between its two neighbours, and written back in its own
// layout it decodes to the same samples.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/wave_bytes.h"
#include "platform/wave_file.h"

namespace {

using vk::platform::WaveFormat;

constexpr int kOutputRate = 44100;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "wave_fuzzer: %s\n", what);
    std::abort();
  }
}

bool sameFormat(const WaveFormat& a, const WaveFormat& b) {
  return a.channels == b.channels && a.sampleRate == b.sampleRate &&
         a.bitsPerSample == b.bitsPerSample && a.frames == b.frames;
}

// Decodes with outputs filled beforehand, so that a refusal that leaves anything behind shows.
bool decode(const std::uint8_t* data, std::size_t size, int rate, std::vector<std::int16_t>& stereo,
            WaveFormat& format) {
  stereo.assign(6, 0x1234);
  format = WaveFormat{9, 9, 9, 9};
  std::string error;
  const bool ok = vk::platform::decodeWave(data, size, rate, stereo, format, error);
  if (!ok) {
    check(stereo.empty(), "a refused file left samples behind");
    check(sameFormat(format, WaveFormat{}), "a refused file left a format behind");
    check(!error.empty(), "a refused file gave no reason");
  }
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int16_t> out;
  WaveFormat outFormat;
  const bool outOk = decode(data, size, kOutputRate, out, outFormat);

  if (!outOk) return 0;
  // At its own rate nothing is converted.
  std::vector<std::int16_t> own;
  WaveFormat format;
  check(decode(data, size, outFormat.sampleRate, own, format), "accepted at 44100 Hz only");
  check(sameFormat(format, outFormat), "the format depends on the output rate");
  check(format.channels == 1 || format.channels == 2, "channels");
  check(format.bitsPerSample == 8 || format.bitsPerSample == 16, "bits");
  check(format.sampleRate >= 4000 && format.sampleRate <= 192000, "rate");
  check(own.size() == 2 * format.frames, "frames");
  for (std::size_t f = 0; f < format.frames; ++f) {
    if (format.channels == 1) check(own[2 * f] == own[2 * f + 1], "mono differs left and right");
    if (format.bitsPerSample == 8) {
      check((own[2 * f] & 0xFF) == 0 && (own[2 * f + 1] & 0xFF) == 0, "8-bit low byte");
    }
  }

  // Converted frame i lies at input position i * rate / 44100: on an input frame it is that frame,
  // between two it lies between their values.
  const std::uint64_t frames = format.frames;
  const std::uint64_t rate = static_cast<std::uint64_t>(format.sampleRate);
  const std::uint64_t expected = frames == 0 ? 0 : (frames - 1) * kOutputRate / rate + 1;
  check(out.size() == 2 * expected, "converted length");
  for (std::uint64_t i = 0; i < expected; ++i) {
    const std::uint64_t index = i * rate / kOutputRate;
    const bool between = i * rate % kOutputRate != 0;
    const std::uint64_t next = std::min(index + 1, frames - 1);
    for (int c = 0; c < 2; ++c) {
      const std::int16_t a = own[2 * index + c], b = own[2 * next + c], v = out[2 * i + c];
      if (!between) {
        check(v == a, "a converted frame on an input frame differs from it");
      } else {
        check(v >= std::min(a, b) && v <= std::max(a, b), "conversion overshoots");
      }
    }
  }

  // Written back in its own layout, the file decodes to the same samples.
  const vk::fuzzing::WaveLayout layout{format.channels, format.sampleRate, format.bitsPerSample};
  const std::vector<std::uint8_t> again = vk::fuzzing::waveBytes(layout, own);
  std::vector<std::int16_t> back;
  WaveFormat backFormat;
  check(decode(again.data(), again.size(), format.sampleRate, back, backFormat),
        "the file written back is refused");
  check(sameFormat(backFormat, format), "the file written back has another format");
  check(back == own, "the file written back has other samples");
  return 0;
}
