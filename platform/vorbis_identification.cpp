#include "platform/vorbis_identification.h"

#include <cstring>

namespace vk::platform {

namespace {

// Ogg page header: "OggS", version, flags, granule (8), serial (4), sequence (4), CRC (4), segment
// count, then the segment table.
constexpr std::size_t kPageHeader = 27;
constexpr std::uint8_t kBeginningOfStream = 0x02;
// Identification packet: type 1, "vorbis", version (4), channels (1), rate (4), three bitrates
// (12), block sizes (1), framing (1): 30 bytes.
constexpr std::size_t kIdPacket = 30;

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

}  // namespace

bool readVorbisIdentification(const std::uint8_t* bytes, std::size_t size,
                              VorbisIdentification& out, std::string& error) {
  out = VorbisIdentification{};
  if (bytes == nullptr || size < kPageHeader || std::memcmp(bytes, "OggS", 4) != 0 ||
      bytes[4] != 0) {
    error = "not an Ogg stream";
    return false;
  }
  if ((bytes[5] & kBeginningOfStream) == 0) {
    error = "the first page does not begin a stream";
    return false;
  }
  const std::size_t segments = bytes[26];
  if (segments == 0 || size < kPageHeader + segments) {
    error = "truncated Ogg page";
    return false;
  }
  const std::size_t packet = kPageHeader + segments;
  // The identification packet is alone on its page and shorter than one 255-byte segment.
  if (bytes[kPageHeader] < kIdPacket || size < packet + kIdPacket) {
    error = "truncated Vorbis identification header";
    return false;
  }
  const std::uint8_t* p = bytes + packet;
  if (p[0] != 1 || std::memcmp(p + 1, "vorbis", 6) != 0) {
    error = "not a Vorbis stream";
    return false;
  }
  if (le32(p + 7) != 0) {
    error = "unknown Vorbis version";
    return false;
  }
  out.channels = p[11];
  out.rate = le32(p + 12);
  if (out.channels == 0 || out.rate == 0 || (p[29] & 1) == 0) {
    error = "malformed Vorbis identification header";
    return false;
  }
  return true;
}

}  // namespace vk::platform
