// Terrain built from point lists inside a test: the per-layer lists and the view queries take.
#pragma once

#include <initializer_list>
#include <vector>

#include "collision/collision_segment.h"
#include "collision/stage_collision.h"

namespace vk::testing_support {

class TerrainFixture {
 public:
  explicit TerrainFixture(std::initializer_list<std::vector<CollisionPoint>> layers,
                          RealVec origin = RealVec(0.0f, 0.0f))
      : terrain_{&layers_, origin} {
    for (const auto& points : layers) layers_.addLayer(buildCollisionSegments(points));
  }
  TerrainFixture(const TerrainFixture&) = delete;
  TerrainFixture& operator=(const TerrainFixture&) = delete;

  SegmentLayers& layers() { return layers_; }
  const StageCollision& terrain() const { return terrain_; }

 private:
  SegmentLayers layers_;
  StageCollision terrain_;
};

}  // namespace vk::testing_support
