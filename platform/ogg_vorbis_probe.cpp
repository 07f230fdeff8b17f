#include "platform/ogg_vorbis_probe.h"

#include <cstring>

namespace vk::platform {

namespace {

// Ogg page header: "OggS", version, flags, granule (8), serial (4), sequence (4), CRC (4), segment
// count, then the segment table.
constexpr std::size_t kPageHeader = 27;
constexpr std::uint8_t kBeginningOfStream = 0x02;
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};  // no packet ends on the page
// Identification packet: type 1, "vorbis", version (4), channels (1), rate (4), three bitrates
// (12), block sizes (1), framing (1): 30 bytes.
constexpr std::size_t kIdPacket = 30;

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

std::uint64_t le64(const std::uint8_t* p) {
  return std::uint64_t{le32(p)} | std::uint64_t{le32(p + 4)} << 32;
}

struct Page {
  std::uint8_t flags = 0;
  std::uint64_t granule = 0;
  std::uint32_t serial = 0;
  std::size_t body = 0;  // offset of the first packet byte
  std::size_t end = 0;   // offset just past the page
};

// The page at offset at, or false when no whole page starts there.
bool readPage(const std::uint8_t* bytes, std::size_t size, std::size_t at, Page& page) {
  if (size - at < kPageHeader || std::memcmp(bytes + at, "OggS", 4) != 0 || bytes[at + 4] != 0) {
    return false;
  }
  const std::size_t segments = bytes[at + 26];
  if (size - at - kPageHeader < segments) return false;
  std::size_t length = 0;
  for (std::size_t i = 0; i < segments; ++i) length += bytes[at + kPageHeader + i];
  page.body = at + kPageHeader + segments;
  if (size - page.body < length) return false;
  page.flags = bytes[at + 5];
  page.granule = le64(bytes + at + 6);
  page.serial = le32(bytes + at + 14);
  page.end = page.body + length;
  return true;
}

// The identification packet at the start of a stream's first page.
bool identify(const std::uint8_t* bytes, const Page& page, int& channels, std::uint32_t& rate,
              std::string& error) {
  if ((page.flags & kBeginningOfStream) == 0) {
    error = "the first page does not begin a stream";
    return false;
  }
  if (page.end - page.body < kIdPacket) {
    error = "truncated Vorbis identification header";
    return false;
  }
  const std::uint8_t* p = bytes + page.body;
  if (p[0] != 1 || std::memcmp(p + 1, "vorbis", 6) != 0) {
    error = "not a Vorbis stream";
    return false;
  }
  if (le32(p + 7) != 0) {
    error = "unknown Vorbis version";
    return false;
  }
  channels = p[11];
  rate = le32(p + 12);
  if (channels == 0 || rate == 0 || (p[29] & 1) == 0) {
    error = "malformed Vorbis identification header";
    return false;
  }
  return true;
}

}  // namespace

bool probeOggVorbis(const std::uint8_t* bytes, std::size_t size, OggVorbisProbe& out,
                    std::string& error) {
  out = OggVorbisProbe{};
  Page page;
  if (bytes == nullptr || !readPage(bytes, size, 0, page)) {
    error = "not an Ogg stream";
    return false;
  }
  if (!identify(bytes, page, out.channels, out.rate, error)) return false;
  std::uint32_t serial = page.serial;
  std::uint64_t last = 0;  // granule of the current stream's last page so far
  for (std::size_t at = page.end; readPage(bytes, size, at, page); at = page.end) {
    if ((page.flags & kBeginningOfStream) != 0) {
      // A chained stream follows: the one before ends here.
      int channels = 0;
      std::uint32_t rate = 0;
      if (!identify(bytes, page, channels, rate, error)) return false;
      if (channels != out.channels || rate != out.rate) {
        error = "chained streams differ in channels or rate";
        return false;
      }
      out.frames += last;
      last = 0;
      serial = page.serial;
      continue;
    }
    if (page.serial == serial && page.granule != kNoGranule) last = page.granule;
  }
  out.frames += last;
  return true;
}

}  // namespace vk::platform
