// OggStream on the web: the browser decoded every .ogg file before main (web_ogg_pre.js); a stream
// finds the PCM decoded from its bytes and reads it from there. Lengths and positions are the
// decoded frames at the file's own rate; seeking is exact since all of it is decoded.
// Depends on emscripten (EM_JS) and platform/vorbis_identification.h.
#include "platform/ogg_stream.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/vorbis_identification.h"

namespace vk::platform {

namespace {

// The index of the PCM decoded from these bytes, or -1.
EM_JS(int, vk_ogg_find, (const std::uint8_t* bytes, std::size_t size), {
  if (typeof vkOgg === 'undefined') return -1;
  var key = vkOgg.key(HEAPU8.subarray(bytes, bytes + size));
  var index = vkOgg.byKey.get(key);
  return index === undefined ? -1 : index;
});

EM_JS(double, vk_ogg_frames, (int index), { return vkOgg.entries[index].frames; });
EM_JS(int, vk_ogg_channels, (int index), { return vkOgg.entries[index].channels; });
EM_JS(int, vk_ogg_rate, (int index), { return vkOgg.entries[index].rate; });

// Copies frames [first, first + count) as 16-bit stereo to out (mono doubled).
EM_JS(void, vk_ogg_copy, (int index, double first, int count, std::int16_t* out), {
  var entry = vkOgg.entries[index];
  var at = out >> 1;
  if (entry.channels == 2) {
    HEAP16.set(entry.pcm.subarray(first * 2, (first + count) * 2), at);
    return;
  }
  for (var i = 0; i < count; i++) {
    var v = entry.pcm[first + i];
    HEAP16[at + 2 * i] = v;
    HEAP16[at + 2 * i + 1] = v;
  }
});

}  // namespace

struct OggStream::State {
  int entry = -1;
  std::uint64_t cursor = 0;  // next frame to read
};

OggStream::OggStream() : state_(std::make_unique<State>()) {}

OggStream::~OggStream() = default;

bool OggStream::open(std::vector<std::uint8_t> bytes, int requiredRate, std::string& error) {
  VorbisIdentification id;
  if (!readVorbisIdentification(bytes.data(), bytes.size(), id, error)) return false;
  if ((id.channels != 1 && id.channels != 2) ||
      id.rate != static_cast<std::uint32_t>(requiredRate)) {
    error = "only mono or stereo at the output rate";
    return false;
  }
  const int entry = vk_ogg_find(bytes.data(), bytes.size());
  if (entry < 0) {
    error = "the browser did not decode this file";
    return false;
  }
  if (vk_ogg_channels(entry) != id.channels || vk_ogg_rate(entry) != requiredRate) {
    error = "only mono or stereo at the output rate";
    return false;
  }
  state_->entry = entry;
  state_->cursor = 0;
  channels_ = id.channels;
  length_ = static_cast<std::uint64_t>(vk_ogg_frames(entry));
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
