// The identification header at the start of an Ogg Vorbis file: its channel count and sample rate,
// read without decoding. The web backend checks streams with it before the browser's decoded PCM
// is used (the browser decodes at whatever rate it is asked, so the file's own rate must be known).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vk::platform {

struct VorbisIdentification {
  int channels = 0;
  std::uint32_t rate = 0;  // Hz
};

// Reads the header from the first Ogg page (capture pattern "OggS", beginning-of-stream flag,
// one packet starting "\x01vorbis", version 0). False, with error set, on anything else; reads
// nothing beyond size bytes.
bool readVorbisIdentification(const std::uint8_t* bytes, std::size_t size,
                              VorbisIdentification& out, std::string& error);

}  // namespace vk::platform
