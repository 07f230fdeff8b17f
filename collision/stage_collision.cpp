// The stage collision context and plain per-layer collision lists.
#include "collision/stage_collision.h"

#include "render/device_resource.h"
#include "render/draw_system.h"

namespace vk {

SegmentSpan SegmentLayers::layerSegments(std::int16_t key) const {
  if (layers_.empty()) return {};
  const auto index = static_cast<std::uint16_t>(key);
  const auto& list = index < layers_.size() ? layers_[index] : layers_[0];
  return SegmentSpan(list.data(), list.size());
}

SegmentSpan StageArchiveCollision::layerSegments(std::int16_t key) const {
  const DeviceResource* archive =
      DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, archiveId_);
  if (archive == nullptr) return {};
  const CollisionList list = archive->collisionList(key);
  if (list.segments == nullptr) return {};
  return SegmentSpan(list.segments, list.count);
}

SegmentSpan StageCollision::listFor(int collisionLayer) const {
  if (source == nullptr) return {};
  return source->layerSegments(static_cast<std::int16_t>(collisionLayer & 0xFFFF));
}

StageCollision& stageCollision() {
  static StageCollision context;
  return context;
}

}  // namespace vk
