// Interim OggStream for the web build until the browser decodes the music: every stream fails to
// open, so the game runs without music (effects are WAVE files and unaffected).
#include "platform/ogg_stream.h"

namespace vk::platform {

struct OggStream::State {};

OggStream::OggStream() = default;
OggStream::~OggStream() = default;

bool OggStream::open(std::vector<std::uint8_t>, int, std::string& error) {
  error = "Ogg Vorbis decoding is not available in this build";
  return false;
}

std::size_t OggStream::read(std::int16_t*, std::size_t) { return 0; }

bool OggStream::seek(std::uint64_t) { return false; }

}  // namespace vk::platform
