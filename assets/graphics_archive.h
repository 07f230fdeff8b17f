// GraphicsArchive: a loaded ".kpa" file: frames (image, placement, origin, additive flag,
// collision points) and animation sequences, held in memory for the archive's whole life.
//
// Loading reads the whole file with one read, verifies magic, checksum and version, and parses
// every field with bounds checks; failures throw ArchiveLoadError with a kpa::LoadFailure code.
// Textures are sized here; creating them and drawing belong to the drawing system's resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/archive_format.h"
#include "core/real.h"
#include "core/vec2.h"

namespace vk {

struct ArchiveLoadError {
  int code;  // kpa::LoadFailure
};

// One stored collision point (x, y in artwork pixels relative to the stage origin, y down) and the
// flags of the segment that starts at it.
struct CollisionPoint {
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t flags = 0;
};

// Resource limits of the parser: a file may claim any size, so images are bounded before any
// allocation. The defaults admit every archive the game ships with room to spare.
struct ArchiveLimits {
  std::uint32_t maxImageSide = 8192;
  std::uint64_t maxTotalPixelBytes = 512ull << 20;
};

struct ArchiveSequence {
  std::vector<std::int16_t> values;  // empty for a sequence stored with count 0
};

struct ArchiveFrame {
  bool hasImage = false;
  bool additive = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Vec2 imageOffset;          // top-left corner of the image relative to the drawing point
  RealVec origin;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, B G R A, rows from the top
  std::vector<CollisionPoint> collisionPoints;
  // Device side, set when the texture is made.
  std::uint32_t textureWidth = 0;
  std::uint32_t textureHeight = 0;
  Vec2 textureScale;         // image size / texture size
};

// Everything an archive file holds, as parsed.
struct ArchiveContents {
  std::uint32_t version = 0;
  std::uint32_t identifier = 0;
  bool singlePosition = false;
  std::uint32_t reserved = 0;
  std::vector<ArchiveSequence> sequences;
  std::vector<ArchiveFrame> frames;
};

// Parses a whole file image (scrambled, as stored). Throws ArchiveLoadError.
ArchiveContents parseArchive(std::span<const std::uint8_t> file, const ArchiveLimits& limits = {});

// Reads a whole file with one read. Throws ArchiveLoadError 0 (cannot open) or 1 (short read).
std::vector<std::uint8_t> readArchiveFile(const std::string& path);

// Texture side lengths for an image: the image's own size, or with power-of-two textures both
// sides the larger side rounded up to the first of 256..4096 not smaller (above 4096 unchanged).
struct TextureSize {
  std::uint32_t width;
  std::uint32_t height;
};
TextureSize textureSizeFor(std::uint32_t width, std::uint32_t height, bool powerOfTwo);

class GraphicsArchive {
 public:
  static constexpr int TYPE = 1;

  explicit GraphicsArchive(const std::string& path, const ArchiveLimits& limits = {});
  explicit GraphicsArchive(ArchiveContents contents);
  virtual ~GraphicsArchive() = default;

  std::uint32_t version() const { return contents_.version; }
  std::uint32_t identifier() const { return contents_.identifier; }
  bool singlePosition() const { return contents_.singlePosition; }
  std::uint32_t reserved() const { return contents_.reserved; }
  std::size_t frameCount() const { return contents_.frames.size(); }
  const ArchiveFrame& frame(std::size_t index) const { return contents_.frames[index]; }
  ArchiveFrame& frame(std::size_t index) { return contents_.frames[index]; }
  std::size_t sequenceCount() const { return contents_.sequences.size(); }

  // Origin of the frame a key chooses (frameFor); the zero vector without frames.
  RealVec frameOrigin(std::int16_t key) const;
  // The sequence, or nullptr when index is not below the number of sequences.
  const ArchiveSequence* sequence(std::uint32_t index) const;
  // Stored collision points of the frame a key chooses; empty without frames.
  std::span<const CollisionPoint> collisionPoints(std::int16_t key) const;

  // The frame a key chooses: frame 0 for single-position archives and for keys that, read as
  // unsigned 16-bit numbers, are not below the frame count (so negative keys too); -1 without
  // frames.
  int frameFor(std::int16_t key) const;

  // Sets every imaged frame's texture size and scale for a device; the drawing side calls it when
  // it makes the textures.
  void sizeTextures(bool powerOfTwo);

 private:
  ArchiveContents contents_;
};

}  // namespace vk
