// What game objects need of the drawing system: their archive's animation scripts, finding an
// archive by identifier, and queueing one sprite per visible object.
#include "core/color.h"
#include "objects/game_object.h"
#include "render/device_resource.h"
#include "render/draw_command.h"
#include "render/draw_system.h"

namespace vk {

AnimationScript findAnimation(const DeviceResource* spriteSet, int number) {
  // A negative number, including the -1 for no animation, is never looked up.
  if (spriteSet == nullptr || number < 0) return {};
  const AnimationSequence* sequence = spriteSet->sequence(static_cast<std::uint32_t>(number));
  if (sequence == nullptr) return {};
  // The count includes the delay value, as AnimationScript expects.
  return AnimationScript{sequence->values, sequence->count};
}

DeviceResource* findGraphicsArchive(std::int32_t identifier) {
  return DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, identifier);
}

void GameObject::draw() {
  // Only objects marked VISIBLE this tick, with neither HIDDEN bit set, are queued.
  if (spriteSet == nullptr || (drawFlags & DrawFlags::VISIBLE) == 0) return;
  if ((drawFlags & DrawFlags::HIDDEN) != 0) return;
  DrawCommand command;
  command.resource = spriteSet;
  // The sprite is placed at whole pixels; fractional positions are floored.
  command.position = Vec2(position.x.floor().value(), position.y.floor().value());
  command.setTextureOffset(Vec2(textureOffset.x.value(), textureOffset.y.value()));
  command.scale = Vec2(scale.x.value(), scale.y.value());
  command.rotation = rotation;
  command.frame = static_cast<std::uint16_t>(frame);
  command.mirrorX = (drawFlags & DrawFlags::MIRROR_X) != 0 ? 1 : 0;
  command.mirrorY = (drawFlags & DrawFlags::MIRROR_Y) != 0 ? 1 : 0;
  command.tintMode = tintMode;
  command.color = Color::fromArgb(color);
  command.effectPass = -1;
  // QUEUED is set only when the sprite layer accepts the command; markVisible clears it again.
  if (DrawSystem::queue(command, layer)) drawFlags |= DrawFlags::QUEUED;
}

}  // namespace vk
