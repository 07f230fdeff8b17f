// What an Ogg Vorbis file says about itself without being decoded: channels and sample rate from
// its identification header, and its length in frames from the granule positions of its pages.
// The web backend opens a stream with it while the browser decodes the audio in the background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vk::platform {

struct OggVorbisProbe {
  int channels = 0;
  std::uint32_t rate = 0;    // Hz
  std::uint64_t frames = 0;  // the decoded length
};

// Reads the identification header of the first Ogg page (capture pattern "OggS", beginning-of-
// stream flag, one packet starting "\x01vorbis", version 0) and walks every page after it: each
// logical stream (chained ones follow each other) lasts until the granule position of its last
// page, since the encoder starts every stream at granule 0. Chained streams must have the first
// one's channels and rate. A truncated last page ends the walk; pages of other streams are
// skipped. False, with error set, on anything else; reads nothing beyond size bytes.
bool probeOggVorbis(const std::uint8_t* bytes, std::size_t size, OggVorbisProbe& out,
                    std::string& error);

}  // namespace vk::platform
