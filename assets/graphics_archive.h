// GraphicsArchive: a loaded ".kpa" file: frames (image, placement, origin, additive flag,
// collision points) and animation sequences, held in memory for the archive's whole life.
//
// Loading reads the whole file with one read, verifies magic, checksum and version, and parses
// every field with bounds checks; failures throw ArchiveLoadError with a kpa::LoadFailure code.
// Registered with the drawing system as a resource of type 1, it makes one texture per image and
// one four-vertex buffer per imaged frame, and draws frames as sprites. It is also a collision
// source: each frame's segments are one collision layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/archive_format.h"
#include "collision/collision_segment.h"
#include "collision/stage_collision.h"
#include "core/real.h"
#include "core/vec2.h"
#include "platform/graphics_port.h"
#include "render/device_resource.h"

namespace vk {

struct ArchiveLoadError {
  int code;  // kpa::LoadFailure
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
  std::vector<CollisionPoint> collisionPoints;     // as stored
  std::vector<CollisionSegment> segments;         // built from them when loading
  // Device side, set when the texture is made.
  platform::TextureId texture = 0;
  platform::VertexBufferId buffer = 0;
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

class GraphicsArchive : public DeviceResource, public CollisionSource {
 public:
  // Loads and parses the whole file; throws ArchiveLoadError. Not yet registered.
  explicit GraphicsArchive(const std::string& path, const ArchiveLimits& limits = {});
  explicit GraphicsArchive(ArchiveContents contents);
  ~GraphicsArchive() override;

  std::uint32_t version() const { return contents_.version; }
  std::uint32_t archiveIdentifier() const { return contents_.identifier; }
  bool singlePosition() const { return contents_.singlePosition; }
  std::uint32_t reserved() const { return contents_.reserved; }
  std::size_t frameCount() const { return contents_.frames.size(); }
  const ArchiveFrame& frame(std::size_t index) const { return contents_.frames[index]; }
  std::size_t sequenceCount() const { return contents_.sequences.size(); }

  // Device objects: a texture per image (create/destroy), a vertex buffer per imaged frame
  // (restore/invalidate). A frame whose object cannot be made makes the result false; the others
  // still get theirs.
  bool createDeviceObjects() override;
  void destroyDeviceObjects() override;
  bool restoreDeviceObjects() override;
  void invalidateDeviceObjects() override;
  // Draws the command's frame as a sprite; nothing for a frame out of range or without texture
  // or buffer.
  void draw(const DrawCommand& command) override;

  // Origin of the frame a key chooses (frameFor); the zero vector without frames.
  RealVec frameOrigin(std::int16_t key) const override;
  // The sequence, or nullptr when index is not below the number of sequences.
  const AnimationSequence* sequence(std::uint32_t index) const override;
  // Segments of the frame a key chooses; (none, 0) without frames or for a frame stored with no
  // points.
  CollisionList collisionList(std::int16_t key) const override;
  SegmentSpan layerSegments(std::int16_t key) const override;

  // The frame a key chooses: frame 0 for single-position archives and for keys that, read as
  // unsigned 16-bit numbers, are not below the frame count (so negative keys too); -1 without
  // frames.
  int frameFor(std::int16_t key) const;

  // Sets every imaged frame's texture size and scale (createDeviceObjects does it for the device).
  void sizeTextures(bool powerOfTwo);

 private:
  ArchiveContents contents_;
  std::vector<AnimationSequence> sequenceViews_;  // point into contents_.sequences
};

}  // namespace vk
