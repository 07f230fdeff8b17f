// Archive layout: header, sequences, then one record per frame in the order the reader expects.
#include "tools/kpa/archive_writer.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "assets/archive_format.h"
#include "tools/kpa/stream_encoder.h"

namespace vk::tools {

namespace {

// Appends values to out in little-endian order, least significant byte first; for example
// u16(0x1234) appends 0x34 then 0x12.
class Bytes {
 public:
  void u8(std::uint8_t v) { out.push_back(v); }
  void u16(std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // The float's bit pattern is copied with memcpy and written as a u32, so the value goes into the
  // file unchanged.
  void f32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    u32(bits);
  }
  void f64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  std::vector<std::uint8_t> out;
};

// Writes a u32 count followed by 9 bytes per point (x, y, flags); two points take 4 + 18 = 22
// bytes.
void writePoints(Bytes& b, const WriterFrame& f) {
  b.u32(static_cast<std::uint32_t>(f.points.size()));
  for (const WriterPoint& p : f.points) {
    b.f32(p.x);
    b.f32(p.y);
    b.u8(p.flags);
  }
}

}  // namespace

// The checksum is computed over the plain bytes from CHECKED_FROM to the end, starting from
// 0xFFFFFFFF. It is then written little-endian at CHECKSUM_OFFSET. Only after that is the key
// applied, starting at CHECKSUM_OFFSET, so the stored checksum is scrambled along with the data.
void sealArchive(std::vector<std::uint8_t>& plain) {
  // A buffer shorter than CHECKED_FROM is rejected before any byte is read or changed.
  if (plain.size() < kpa::CHECKED_FROM) throw std::invalid_argument("archive shorter than header");
  const std::uint32_t sum = kpa::crcUpdate(0xFFFFFFFFu, plain.data() + kpa::CHECKED_FROM,
                                           plain.size() - kpa::CHECKED_FROM);
  for (int i = 0; i < 4; ++i) plain[kpa::CHECKSUM_OFFSET + i] = static_cast<std::uint8_t>(sum >> (8 * i));
  kpa::applyKey(plain.data(), kpa::CHECKSUM_OFFSET, plain.size());
}

std::vector<std::uint8_t> writeArchive(const WriterArchive& archive) {
  Bytes b;
  for (std::uint8_t m : kpa::MAGIC) b.u8(m);
  b.u32(0);     // checksum, stored by sealArchive
  b.f64(0.0);   // unused double
  b.u32(kpa::FORMAT_VERSION);
  b.u32(archive.identifier);
  b.u8(archive.singlePosition ? 1 : 0);
  b.u32(archive.reserved);
  b.u32(static_cast<std::uint32_t>(archive.sequences.size()));
  for (const auto& s : archive.sequences) {
    b.u32(static_cast<std::uint32_t>(s.size()));
    for (std::int16_t v : s) b.u16(static_cast<std::uint16_t>(v));
  }
  b.u32(static_cast<std::uint32_t>(archive.frames.size()));
  // Each frame is checked before its bytes are written, so a bad frame throws and no sealed output
  // is returned.
  for (std::size_t i = 0; i < archive.frames.size(); ++i) {
    const WriterFrame& f = archive.frames[i];
    // The product is taken in size_t, so large sizes do not wrap in 32 bits; a 3x2 image needs 24
    // bytes.
    if (f.hasImage && f.pixels.size() != std::size_t(f.width) * f.height * 4) {
      throw std::invalid_argument("frame " + std::to_string(i) + ": pixel buffer holds " +
                                  std::to_string(f.pixels.size()) + " bytes, not width*height*4");
    }
    // In a normal archive every frame carries origin and points; in a single-position archive only
    // frame 0 does.
    const bool carriesPosition = !archive.singlePosition || i == 0;
    if (!carriesPosition && (f.additive || !f.points.empty())) {
      throw std::invalid_argument("frame " + std::to_string(i) +
                                  ": a single-position archive keeps additive flag and collision "
                                  "points on frame 0 only");
    }
    if (!archive.singlePosition && !f.hasImage && f.additive) {
      throw std::invalid_argument("frame " + std::to_string(i) +
                                  ": the additive flag is stored only with an image");
    }
    b.u8(f.hasImage ? 1 : 0);
    // Frame 0 of a single-position archive stores its additive word here, before the origin and
    // whether or not it has an image. Other archives store it inside the image block.
    if (archive.singlePosition && i == 0) b.u32(f.additive ? 1 : 0);
    if (carriesPosition) {
      b.f32(f.originX);
      b.f32(f.originY);
    }
    if (f.hasImage) {
      if (!archive.singlePosition) b.u32(f.additive ? 1 : 0);
      b.f32(f.imageX);
      b.f32(f.imageY);
      b.u32(f.width);
      b.u32(f.height);
      // The encoded stream is appended directly after the width and height; no length is written
      // for it here.
      const std::vector<std::uint8_t> stream = encodeImageStream(f.pixels);
      b.out.insert(b.out.end(), stream.begin(), stream.end());
    }
    if (carriesPosition) writePoints(b, f);
  }
  // Sealing comes last because the checksum must cover every byte written above.
  sealArchive(b.out);
  return std::move(b.out);
}

void writeArchiveFile(const WriterArchive& archive, const std::string& path) {
  const std::vector<std::uint8_t> bytes = writeArchive(archive);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error(path + ": cannot open for writing");
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error(path + ": write failed");
}

}  // namespace vk::tools
