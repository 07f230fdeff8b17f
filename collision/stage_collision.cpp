// The stage collision context and plain per-layer collision lists.
#include "collision/stage_collision.h"

namespace vk {

SegmentSpan SegmentLayers::layerSegments(std::int16_t key) const {
  if (layers_.empty()) return {};
  const auto index = static_cast<std::uint16_t>(key);
  const auto& list = index < layers_.size() ? layers_[index] : layers_[0];
  return SegmentSpan(list.data(), list.size());
}

SegmentSpan StageCollision::listFor(int collisionLayer) const {
  if (source == nullptr) return {};
  return source->layerSegments(static_cast<std::int16_t>(collisionLayer & 0xFFFF));
}

}  // namespace vk
