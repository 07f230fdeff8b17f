// GraphicsArchive: a loaded ".kpa" file: frames (image, placement, origin, additive flag,
// collision segments) and animation sequences, held in memory for the archive's whole life.
//
// Registered with the drawing system as a resource of type 1, it makes one texture per image and
// one four-vertex buffer per imaged frame, and draws frames as sprites. It is also a collision
// source: each frame's segments are one collision layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/archive_parser.h"
#include "collision/stage_collision.h"
#include "render/device_resource.h"

namespace vk {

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
  // A frame drawn texel for pixel (no rotation, scale 1, no mirroring, whole-pixel placement), with
  // normal blending, an opaque colour and no effect, covers each cell whose pixels all get texels of
  // alpha 0xFF.
  void addCover(const DrawCommand& command, platform::CoverMask& mask) const override;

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
  // Opaque texels of frame f in [0, x) x [0, y), at (y * (width + 1) + x): made on first use.
  const std::vector<std::uint32_t>& opaqueSums(std::size_t f) const;

  ArchiveContents contents_;
  std::vector<AnimationSequence> sequenceViews_;  // point into contents_.sequences
  mutable std::vector<std::vector<std::uint32_t>> opaqueSums_;  // per frame; empty until used
};

}  // namespace vk
