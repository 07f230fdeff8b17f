// Decoration's tick: advance the animation, then be drawn.
#include "stages/decoration.h"

#include "stages/object_sprites.h"

namespace vk {

namespace {

constexpr std::uint32_t MIRROR_BIT = 0x1;

// The routine advances the animation before marking the object visible, so the frame drawn is this
// tick's.
void decorationTick(GameObject& object, PlayerTable* table) {
  object.animate();
  object.markVisible(table);
}

}  // namespace

// The sprite set is looked up first, so a missing archive throws before any other field is set.
Decoration::Decoration(StageWorld&, RealVec startPosition, std::int32_t creationParam) {
  useObjectSpriteSet(*this, ARCHIVE_ID);
  param = creationParam;
  position = startPosition;
  animation = creationParam;
  // Bit 0 is also part of the animation number, so every odd animation is drawn mirrored.
  if ((static_cast<std::uint32_t>(creationParam) & MIRROR_BIT) != 0) drawFlags |= DrawFlags::MIRROR_X;
  layer = LAYER;
  updateRoutine = &decorationTick;
}

}  // namespace vk
