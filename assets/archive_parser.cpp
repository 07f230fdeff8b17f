// Parsing of archive files. Multi-byte fields are read from the de-scrambled copy of the file;
// each read checks the end of the buffer first.
#include "assets/archive_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assets/archive_stream.h"
#include "platform/regular_file.h"

namespace vk {

namespace {

[[noreturn]] void failFile(int code, const std::string& path, std::string reason = {}) {
  throw ArchiveLoadError{code, path, std::move(reason)};
}

// A coordinate the terrain code can compute with: finite and within MAX_POINT_COORDINATE.
bool saneCoordinate(float v) {
  return std::isfinite(v) && std::fabs(v) <= kpa::MAX_POINT_COORDINATE;
}

// Reads little-endian fields from the de-scrambled file image. The first failure is kept: from
// then on every read gives 0 and moves nothing, so the parser checks failed() before it uses
// what it read and stops at the first fault without unwinding.
class Cursor {
 public:
  Cursor(const std::uint8_t* data, std::size_t size, std::size_t pos)
      : data_(data), size_(size), pos_(pos) {}

  std::size_t remaining() const { return size_ - pos_; }
  std::size_t pos() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

  int failure() const { return failure_; }
  bool failed() const { return failure_ != 0; }
  void fail(int code) {
    if (failure_ == 0) failure_ = code;
  }

  bool need(std::size_t n) {
    if (failure_ != 0) return false;
    if (remaining() < n) {
      fail(kpa::TRUNCATED);
      return false;
    }
    return true;
  }
  void skip(std::size_t n) {
    if (need(n)) pos_ += n;
  }
  std::uint8_t u8() { return need(1) ? data_[pos_++] : 0; }
  std::uint16_t u16() {
    if (!need(2)) return 0;
    const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  std::uint32_t u32() {
    if (!need(4)) return 0;
    const std::uint32_t v = std::uint32_t(data_[pos_]) | std::uint32_t(data_[pos_ + 1]) << 8 |
                            std::uint32_t(data_[pos_ + 2]) << 16 |
                            std::uint32_t(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  float f32() {
    const std::uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // A count of entries of at least entrySize bytes each, checked against the rest of the file
  // less the bytes that must still follow the entries; 0 after a failure.
  std::uint32_t count(std::size_t entrySize, std::size_t after = 0) {
    const std::uint32_t n = u32();
    if (failed()) return 0;
    if (after > remaining() || n > (remaining() - after) / entrySize) {
      fail(kpa::COUNT_TOO_LARGE);
      return 0;
    }
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_;
  int failure_ = 0;
};

// Smallest stored records: a sequence is its value count; a frame without image is hasImage, the
// origin and a collision count, but in a single-position archive only frame 0 carries the
// additive flag, origin and collision count and every later frame may be hasImage alone.
constexpr std::size_t kMinSequenceBytes = 4;
constexpr std::size_t kFrameCountBytes = 4;
constexpr std::size_t kMinFrameBytes = 1 + 8 + 4;
constexpr std::size_t kMinFirstSinglePositionFrameBytes = 1 + 4 + 8 + 4;
constexpr std::size_t kMinLaterSinglePositionFrameBytes = 1;

std::uint32_t readFrameCount(Cursor& in, bool singlePosition, const ArchiveLimits& limits) {
  const std::uint32_t n = in.u32();
  if (in.failed() || n == 0) return 0;
  if (n > limits.maxFrames) {
    in.fail(kpa::COUNT_TOO_LARGE);
    return 0;
  }
  const std::uint64_t least =
      singlePosition ? kMinFirstSinglePositionFrameBytes +
                           std::uint64_t(n - 1) * kMinLaterSinglePositionFrameBytes
                     : std::uint64_t(n) * kMinFrameBytes;
  if (least > in.remaining()) {
    in.fail(kpa::COUNT_TOO_LARGE);
    return 0;
  }
  return n;
}

void readCollisionList(Cursor& in, ArchiveFrame& frame) {
  const std::uint32_t n = in.count(kpa::COLLISION_POINT_SIZE);
  if (in.failed()) return;
  frame.collisionPoints.resize(n);
  for (CollisionPoint& p : frame.collisionPoints) {
    p.x = in.f32();
    p.y = in.f32();
    p.flags = in.u8();
    if (in.failed()) return;
    // NaN or a huge value makes every segment built on it, and a character standing on it,
    // unusable: the archive is malformed.
    if (!saneCoordinate(p.x) || !saneCoordinate(p.y)) {
      in.fail(kpa::BAD_POINT);
      return;
    }
  }
  frame.segments = buildCollisionSegments(frame.collisionPoints);
}

void readImage(Cursor& in, ArchiveFrame& frame, const ArchiveLimits& limits,
               std::uint64_t* totalPixelBytes) {
  const float ix = in.f32();
  const float iy = in.f32();
  frame.imageOffset = Vec2(ix, iy);
  frame.width = in.u32();
  frame.height = in.u32();
  if (in.failed()) return;
  if (frame.width > limits.maxImageSide || frame.height > limits.maxImageSide) {
    in.fail(kpa::IMAGE_TOO_LARGE);
    return;
  }
  const std::uint64_t bytes = std::uint64_t(frame.width) * frame.height * 4;
  *totalPixelBytes += bytes;
  if (*totalPixelBytes > limits.maxTotalPixelBytes) {
    in.fail(kpa::IMAGE_TOO_LARGE);
    return;
  }
  frame.pixels.assign(static_cast<std::size_t>(bytes), 0);
  const StreamDecodeResult r =
      decodeImageStream(in.data(), in.size(), in.pos(), frame.pixels.data(), frame.pixels.size());
  if (r.failure != 0) {
    in.fail(r.failure);
    return;
  }
  in.seek(r.end);
}

}  // namespace

int tryParseArchive(std::span<const std::uint8_t> file, ArchiveContents& out,
                    const ArchiveLimits& limits) {
  out = ArchiveContents{};
  // The magic is checked before anything is de-scrambled or summed.
  if (file.size() < kpa::MAGIC.size() ||
      !std::equal(kpa::MAGIC.begin(), kpa::MAGIC.end(), file.begin())) {
    return kpa::BAD_MAGIC;
  }
  if (file.size() < kpa::CHECKED_FROM) return kpa::TRUNCATED;
  std::vector<std::uint8_t> plain(file.begin(), file.end());
  kpa::applyKey(plain.data(), kpa::CHECKSUM_OFFSET, plain.size());

  Cursor in(plain.data(), plain.size(), kpa::CHECKSUM_OFFSET);
  const std::uint32_t stored = in.u32();
  const std::uint32_t computed = kpa::crcUpdate(0xFFFFFFFFu, plain.data() + kpa::CHECKED_FROM,
                                                plain.size() - kpa::CHECKED_FROM);
  if (stored != computed) return kpa::BAD_CHECKSUM;

  ArchiveContents& a = out;
  in.skip(8);  // a double the format does not use
  a.version = in.u32();
  if (in.failed()) return in.failure();
  if (a.version != kpa::FORMAT_VERSION) return kpa::BAD_VERSION;
  a.identifier = in.u32();
  a.singlePosition = in.u8() != 0;
  a.reserved = in.u32();

  // Every count is bounded by the bytes left before anything is allocated for it: an entry in
  // memory is several times its smallest record (a frame about 130 bytes for 1 stored byte).
  const std::uint32_t sequenceCount = in.count(kMinSequenceBytes, kFrameCountBytes);
  if (in.failed()) return in.failure();
  a.sequences.resize(sequenceCount);
  for (ArchiveSequence& s : a.sequences) {
    const std::uint32_t n = in.count(2);
    if (in.failed()) return in.failure();
    s.values.resize(n);
    for (std::int16_t& v : s.values) v = static_cast<std::int16_t>(in.u16());
    if (in.failed()) return in.failure();
  }

  const std::uint32_t frameCount = readFrameCount(in, a.singlePosition, limits);
  if (in.failed()) return in.failure();
  a.frames.resize(frameCount);
  std::uint64_t totalPixelBytes = 0;
  for (std::uint32_t i = 0; i < frameCount; ++i) {
    ArchiveFrame& f = a.frames[i];
    f.hasImage = in.u8() != 0;
    // Frame 0 of a single-position archive carries the placement of every frame.
    const bool carriesPosition = !a.singlePosition || i == 0;
    if (a.singlePosition && i == 0) f.additive = in.u32() != 0;
    if (carriesPosition) {
      const float ox = in.f32();
      const float oy = in.f32();
      f.origin = RealVec(ox, oy);
    }
    if (in.failed()) return in.failure();
    if (f.hasImage) {
      if (!a.singlePosition) f.additive = in.u32() != 0;
      readImage(in, f, limits, &totalPixelBytes);
    }
    if (carriesPosition) readCollisionList(in, f);
    if (in.failed()) return in.failure();
  }
  // Bytes after the last frame are covered by the checksum and otherwise ignored.
  return 0;
}

ArchiveContents parseArchive(std::span<const std::uint8_t> file, const ArchiveLimits& limits) {
  ArchiveContents a;
  if (const int code = tryParseArchive(file, a, limits)) throw ArchiveLoadError{code, {}, {}};
  return a;
}

std::vector<std::uint8_t> readArchiveFile(const std::string& path, std::uint64_t maxBytes) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  const platform::RegularFile file(native);
  if (!file.open()) failFile(kpa::OPEN_FAILED, path, file.failure());
  if (file.size() > maxBytes) {
    failFile(kpa::FILE_TOO_LARGE, path,
             std::to_string(file.size()) + " bytes; the limit is " + std::to_string(maxBytes));
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
  const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (got != bytes.size()) {
    failFile(kpa::SHORT_READ, path,
             std::to_string(got) + " of " + std::to_string(bytes.size()) + " bytes");
  }
  return bytes;
}

std::string describeLoadError(const ArchiveLoadError& error) {
  std::string text = error.path.empty() ? std::string("graphics archive") : error.path;
  text += ": ";
  text += kpa::loadFailureText(error.code);
  if (!error.reason.empty()) text += " (" + error.reason + ")";
  return text;
}

TextureSize textureSizeFor(std::uint32_t width, std::uint32_t height, bool powerOfTwo) {
  if (!powerOfTwo) return {width, height};
  std::uint32_t side = std::max(width, height);
  for (std::uint32_t candidate = 256; candidate <= 4096; candidate *= 2) {
    if (candidate >= side) {
      side = candidate;
      break;
    }
  }
  return {side, side};
}

}  // namespace vk
