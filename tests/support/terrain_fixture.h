// A stage collision context built from point lists inside a test, restored on destruction.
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
      : saved_(stageCollision()) {
    for (const auto& points : layers) layers_.addLayer(buildCollisionSegments(points));
    stageCollision() = StageCollision{&layers_, origin};
  }
  ~TerrainFixture() { stageCollision() = saved_; }
  TerrainFixture(const TerrainFixture&) = delete;
  TerrainFixture& operator=(const TerrainFixture&) = delete;

  SegmentLayers& layers() { return layers_; }

 private:
  SegmentLayers layers_;
  StageCollision saved_;
};

}  // namespace vk::testing_support
