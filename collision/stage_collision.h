// The terrain a query runs against: where it finds the segment list of a collision layer, and the
// stage origin that is added to every stored coordinate.
//
// Every terrain query takes one as an argument. The stage world holds the stage's (its source is
// the stage archive, a graphics archive being a CollisionSource); tests and the physics lab build
// their own over plain per-layer lists (SegmentLayers). There is no global terrain.
#pragma once

#include <cstdint>
#include <vector>

#include "collision/collision_segment.h"
#include "core/real.h"

namespace vk {

// Anything that holds collision lists by layer key (a graphics archive's frames, or plain lists).
class CollisionSource {
 public:
  virtual ~CollisionSource() = default;
  // The list of the layer; empty when it has none. A key read as unsigned that is not below the
  // number of layers (a negative key too) gives layer 0's list.
  virtual SegmentSpan layerSegments(std::int16_t key) const = 0;
};

// Collision lists held directly, one per layer.
class SegmentLayers : public CollisionSource {
 public:
  SegmentLayers() = default;
  explicit SegmentLayers(std::vector<std::vector<CollisionSegment>> layers)
      : layers_(std::move(layers)) {}

  SegmentSpan layerSegments(std::int16_t key) const override;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  std::vector<CollisionSegment>& layer(int index) { return layers_.at(index); }
  void addLayer(std::vector<CollisionSegment> segments) { layers_.push_back(std::move(segments)); }

 private:
  std::vector<std::vector<CollisionSegment>> layers_;
};

struct StageCollision {
  const CollisionSource* source = nullptr;  // not owned; null: every query finds nothing
  RealVec origin;                           // stageOrigin: (640, 480) in every showcase2x stage

  // The list a character with this collisionLayer collides with (only its low 16 bits count).
  SegmentSpan listFor(int collisionLayer) const;
};

}  // namespace vk
