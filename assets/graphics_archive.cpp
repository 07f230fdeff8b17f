// Loading and queries of graphics archives. The parser never trusts the file: every fixed field is
// checked against the end of the buffer, every count against the bytes that remain, every image
// against the limits before its buffer is allocated, and the stream decoder checks each copy.
#include "assets/graphics_archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "assets/archive_stream.h"
#include "platform/platform.h"
#include "render/draw_command.h"
#include "render/graphics_device.h"
#include "render/sprite_quad.h"

namespace vk {

namespace {

[[noreturn]] void fail(int code) { throw ArchiveLoadError{code}; }

// Reads little-endian fields from the de-scrambled file image.
class Cursor {
 public:
  Cursor(const std::uint8_t* data, std::size_t size, std::size_t pos)
      : data_(data), size_(size), pos_(pos) {}

  std::size_t remaining() const { return size_ - pos_; }
  std::size_t pos() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

  void need(std::size_t n) const {
    if (remaining() < n) fail(kpa::TRUNCATED);
  }
  void skip(std::size_t n) {
    need(n);
    pos_ += n;
  }
  std::uint8_t u8() {
    need(1);
    return data_[pos_++];
  }
  std::uint16_t u16() {
    need(2);
    const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  std::uint32_t u32() {
    need(4);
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
  // A count of entries of at least entrySize bytes each, checked against the rest of the file.
  std::uint32_t count(std::size_t entrySize) {
    const std::uint32_t n = u32();
    if (n > remaining() / entrySize) fail(kpa::COUNT_TOO_LARGE);
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_;
};

void readCollisionList(Cursor& in, ArchiveFrame& frame) {
  const std::uint32_t n = in.count(kpa::COLLISION_POINT_SIZE);
  frame.collisionPoints.resize(n);
  for (CollisionPoint& p : frame.collisionPoints) {
    p.x = in.f32();
    p.y = in.f32();
    p.flags = in.u8();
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
  if (frame.width > limits.maxImageSide || frame.height > limits.maxImageSide) {
    fail(kpa::IMAGE_TOO_LARGE);
  }
  const std::uint64_t bytes = std::uint64_t(frame.width) * frame.height * 4;
  *totalPixelBytes += bytes;
  if (*totalPixelBytes > limits.maxTotalPixelBytes) fail(kpa::IMAGE_TOO_LARGE);
  frame.pixels.assign(static_cast<std::size_t>(bytes), 0);
  const StreamDecodeResult r =
      decodeImageStream(in.data(), in.size(), in.pos(), frame.pixels.data(), frame.pixels.size());
  if (r.failure != 0) fail(r.failure);
  in.seek(r.end);
}

}  // namespace

ArchiveContents parseArchive(std::span<const std::uint8_t> file, const ArchiveLimits& limits) {
  // The magic is checked before anything is de-scrambled or summed.
  if (file.size() < kpa::MAGIC.size() ||
      !std::equal(kpa::MAGIC.begin(), kpa::MAGIC.end(), file.begin())) {
    fail(kpa::BAD_MAGIC);
  }
  if (file.size() < kpa::CHECKED_FROM) fail(kpa::TRUNCATED);
  std::vector<std::uint8_t> plain(file.begin(), file.end());
  kpa::applyKey(plain.data(), kpa::CHECKSUM_OFFSET, plain.size());

  Cursor in(plain.data(), plain.size(), kpa::CHECKSUM_OFFSET);
  const std::uint32_t stored = in.u32();
  const std::uint32_t computed = kpa::crcUpdate(0xFFFFFFFFu, plain.data() + kpa::CHECKED_FROM,
                                                plain.size() - kpa::CHECKED_FROM);
  if (stored != computed) fail(kpa::BAD_CHECKSUM);

  ArchiveContents a;
  in.skip(8);  // a double the format does not use
  a.version = in.u32();
  if (a.version != kpa::FORMAT_VERSION) fail(kpa::BAD_VERSION);
  a.identifier = in.u32();
  a.singlePosition = in.u8() != 0;
  a.reserved = in.u32();

  const std::uint32_t sequenceCount = in.count(4);
  a.sequences.resize(sequenceCount);
  for (ArchiveSequence& s : a.sequences) {
    const std::uint32_t n = in.count(2);
    s.values.resize(n);
    for (std::int16_t& v : s.values) v = static_cast<std::int16_t>(in.u16());
  }

  const std::uint32_t frameCount = in.count(1);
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
    if (f.hasImage) {
      if (!a.singlePosition) f.additive = in.u32() != 0;
      readImage(in, f, limits, &totalPixelBytes);
    }
    if (carriesPosition) readCollisionList(in, f);
  }
  // Bytes after the last frame are covered by the checksum and otherwise ignored.
  return a;
}

std::vector<std::uint8_t> readArchiveFile(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  std::FILE* f = std::fopen(native.c_str(), "rb");
  if (f == nullptr) fail(kpa::OPEN_FAILED);
  long length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    fail(kpa::SHORT_READ);
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (got != bytes.size()) fail(kpa::SHORT_READ);
  return bytes;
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

GraphicsArchive::GraphicsArchive(const std::string& path, const ArchiveLimits& limits)
    : GraphicsArchive(parseArchive(readArchiveFile(path), limits)) {}

GraphicsArchive::GraphicsArchive(ArchiveContents contents)
    : DeviceResource(RESOURCE_GRAPHICS_ARCHIVE, static_cast<std::int32_t>(contents.identifier)),
      contents_(std::move(contents)) {
  sequenceViews_.reserve(contents_.sequences.size());
  for (const ArchiveSequence& s : contents_.sequences) {
    sequenceViews_.push_back(AnimationSequence{static_cast<std::uint32_t>(s.values.size()),
                                               s.values.empty() ? nullptr : s.values.data()});
  }
}

GraphicsArchive::~GraphicsArchive() {
  invalidateDeviceObjects();
  destroyDeviceObjects();
}

bool GraphicsArchive::createDeviceObjects() {
  platform::GraphicsPort& port = platform::current().graphics();
  bool ok = true;
  std::vector<std::uint32_t> texels;
  for (ArchiveFrame& f : contents_.frames) {
    if (!f.hasImage) continue;
    if (f.texture != 0) {  // a second creation without destruction: this frame fails
      ok = false;
      continue;
    }
    const TextureSize size = textureSizeFor(f.width, f.height, GraphicsDevice::state().pow2Textures);
    if (size.width == 0 || size.height == 0 || size.width > 0x7FFFFFFF || size.height > 0x7FFFFFFF) {
      ok = false;
      continue;
    }
    f.texture = port.createTexture(static_cast<int>(size.width), static_cast<int>(size.height));
    if (f.texture == 0) {
      ok = false;
      continue;
    }
    // B, G, R, A bytes are 0xAARRGGBB texels on a little-endian machine. The texture starts
    // transparent black, so only the image's block is written.
    texels.resize(f.pixels.size() / 4);
    std::memcpy(texels.data(), f.pixels.data(), texels.size() * 4);
    if (!port.updateTexture(f.texture, 0, 0, static_cast<int>(f.width), static_cast<int>(f.height),
                            texels.data(), static_cast<int>(f.width))) {
      ok = false;
    }
    f.textureWidth = size.width;
    f.textureHeight = size.height;
    f.textureScale = Vec2(static_cast<float>(f.width) / static_cast<float>(size.width),
                          static_cast<float>(f.height) / static_cast<float>(size.height));
  }
  return ok;
}

void GraphicsArchive::destroyDeviceObjects() {
  for (ArchiveFrame& f : contents_.frames) {
    if (f.texture != 0 && platform::installed()) platform::current().graphics().releaseTexture(f.texture);
    f.texture = 0;
  }
}

bool GraphicsArchive::restoreDeviceObjects() {
  bool ok = true;
  for (ArchiveFrame& f : contents_.frames) {
    if (!f.hasImage || f.buffer != 0) continue;
    f.buffer = platform::current().graphics().createVertexBuffer(platform::VertexFormat::Textured, 4);
    ok = ok && f.buffer != 0;
  }
  return ok;
}

void GraphicsArchive::invalidateDeviceObjects() {
  for (ArchiveFrame& f : contents_.frames) {
    if (f.buffer != 0 && platform::installed()) platform::current().graphics().releaseVertexBuffer(f.buffer);
    f.buffer = 0;
  }
}

void GraphicsArchive::draw(const DrawCommand& command) {
  if (command.frame >= contents_.frames.size()) return;
  const ArchiveFrame& f = contents_.frames[command.frame];
  TexturedFrame t;
  t.texture = f.texture;
  t.buffer = f.buffer;
  t.imageOffset = f.imageOffset;
  t.size = Vec2(static_cast<float>(f.width), static_cast<float>(f.height));
  t.textureScale = f.textureScale;
  t.additive = f.additive;
  drawTexturedFrame(command, t);
}

int GraphicsArchive::frameFor(std::int16_t key) const {
  if (contents_.frames.empty()) return -1;
  const auto unsignedKey = static_cast<std::uint16_t>(key);
  if (contents_.singlePosition || unsignedKey >= contents_.frames.size()) return 0;
  return unsignedKey;
}

RealVec GraphicsArchive::frameOrigin(std::int16_t key) const {
  const int f = frameFor(key);
  return f < 0 ? RealVec::zero() : contents_.frames[static_cast<std::size_t>(f)].origin;
}

const AnimationSequence* GraphicsArchive::sequence(std::uint32_t index) const {
  return index < sequenceViews_.size() ? &sequenceViews_[index] : nullptr;
}

CollisionList GraphicsArchive::collisionList(std::int16_t key) const {
  const SegmentSpan s = layerSegments(key);
  return s.empty() ? CollisionList{} : CollisionList{s.data(), static_cast<std::uint32_t>(s.size())};
}

SegmentSpan GraphicsArchive::layerSegments(std::int16_t key) const {
  const int f = frameFor(key);
  if (f < 0) return {};
  const std::vector<CollisionSegment>& s = contents_.frames[static_cast<std::size_t>(f)].segments;
  return SegmentSpan(s.data(), s.size());
}

void GraphicsArchive::sizeTextures(bool powerOfTwo) {
  for (ArchiveFrame& f : contents_.frames) {
    if (!f.hasImage) continue;
    const TextureSize t = textureSizeFor(f.width, f.height, powerOfTwo);
    f.textureWidth = t.width;
    f.textureHeight = t.height;
    f.textureScale = Vec2(t.width ? static_cast<float>(f.width) / static_cast<float>(t.width) : 0.0f,
                          t.height ? static_cast<float>(f.height) / static_cast<float>(t.height)
                                   : 0.0f);
  }
}

}  // namespace vk
