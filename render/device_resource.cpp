// DeviceResource: the base behaviour, which draws nothing and has no frames, sequences or
// collision data.
#include "render/device_resource.h"

namespace vk {

void DeviceResource::draw(const DrawCommand&) {}

RealVec DeviceResource::frameOrigin(std::int16_t) const { return RealVec::zero(); }

const AnimationSequence* DeviceResource::sequence(std::uint32_t) const { return nullptr; }

CollisionList DeviceResource::collisionList(std::int16_t) const { return {}; }

}  // namespace vk
