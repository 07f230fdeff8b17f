// OggStream on the web: the browser decodes (web_ogg_pre.js), in the background. A stream opens at
// once from what the file says about itself (ogg_vorbis_probe.h: channels, rate, length), asks the
// page to decode its bytes unless that is done or under way, and reads the decoded PCM once it is
// there. Positions are frames at the file's own rate and seeking is exact. Frames read while the
// decoding is still running (only in the first second or two after the page has loaded) come out
// silent, at their right places.
// Depends on emscripten (EM_JS) and platform/ogg_vorbis_probe.h.
#include "platform/ogg_stream.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/ogg_vorbis_probe.h"

namespace vk::platform {

namespace {

// The page's entry for these bytes, decoding them if no entry has them yet.
EM_JS(int, vk_ogg_want, (const std::uint8_t* bytes, std::size_t size, int channels, int rate), {
  return vkOgg.want(HEAPU8.slice(bytes, bytes + size), channels, rate);
});

// Copies frames [first, first + count) of the entry as 16-bit stereo to out (mono doubled):
// silence for frames not decoded (yet).
EM_JS(void, vk_ogg_copy, (int index, double first, int count, std::int16_t* out), {
  var entry = vkOgg.entries[index];
  var at = out >> 1;
  var have = entry.pcm ? Math.max(0, Math.min(count, entry.frames - first)) : 0;
  if (entry.channels == 2) {
    if (have > 0) HEAP16.set(entry.pcm.subarray(first * 2, (first + have) * 2), at);
  } else {
    for (var i = 0; i < have; i++) {
      var v = entry.pcm[first + i];
      HEAP16[at + 2 * i] = v;
      HEAP16[at + 2 * i + 1] = v;
    }
  }
  HEAP16.fill(0, at + 2 * have, at + 2 * count);
});

}  // namespace

struct OggStream::State {
  int entry = -1;
  std::uint64_t cursor = 0;  // next frame to read
};

OggStream::OggStream() : state_(std::make_unique<State>()) {}

OggStream::~OggStream() = default;

bool OggStream::open(std::vector<std::uint8_t> bytes, int requiredRate, std::string& error) {
  OggVorbisProbe probe;
  if (!probeOggVorbis(bytes.data(), bytes.size(), probe, error)) return false;
  if ((probe.channels != 1 && probe.channels != 2) ||
      probe.rate != static_cast<std::uint32_t>(requiredRate)) {
    error = "only mono or stereo at the output rate";
    return false;
  }
  state_->entry = vk_ogg_want(bytes.data(), bytes.size(), probe.channels, requiredRate);
  state_->cursor = 0;
  channels_ = probe.channels;
  length_ = probe.frames;
  return true;
}

std::size_t OggStream::read(std::int16_t* out, std::size_t maxFrames) {
  State& s = *state_;
  if (s.entry < 0 || s.cursor >= length_ || maxFrames == 0) return 0;
  const std::size_t count =
      static_cast<std::size_t>(std::min<std::uint64_t>(maxFrames, length_ - s.cursor));
  vk_ogg_copy(s.entry, static_cast<double>(s.cursor), static_cast<int>(count), out);
  s.cursor += count;
  return count;
}

bool OggStream::seek(std::uint64_t frame) {
  if (state_->entry < 0 || frame >= length_) return false;
  state_->cursor = frame;
  return true;
}

}  // namespace vk::platform
