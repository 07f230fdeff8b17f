// Spring's tick: the solid block's box collision with the spring's size, then a launch for every
// player that stands on the top after it. A player walking into a side is only stopped.
#include "stages/spring.h"

#include "characters/character.h"
#include "characters/character_events.h"
#include "characters/rokko.h"
#include "core/constants.h"
#include "stages/object_sprites.h"
#include "stages/object_standing.h"
#include "stages/solid_block.h"

namespace vk {

namespace {

using namespace SpringParam;
using namespace CharacterStatus;

constexpr float NORMAL_SPEED = 16.0f;  // base pixels per tick, upwards
constexpr float WEAK_SPEED = 10.0f;
constexpr float LAUNCH_DROP = 8.0f;    // base pixels the player is moved down as it is thrown
// The tumble of a launched Rokko: one forward turn from a small start angle, 1 x SCALE forward.
constexpr std::uint32_t TUMBLE_START = 0x1000000u;
constexpr std::uint32_t TUMBLE_SPEED = 0x4000000u;  // per tick
constexpr std::int8_t TUMBLE_TYPE = 5;
constexpr float TUMBLE_GROUND_SPEED = 1.0f;  // base pixels per tick

Real scaledBy(float base) { return Real(base) * Real(SCALE); }

void launch(Spring& s, Character& p) {
  const auto bits = static_cast<std::uint32_t>(s.parameter);
  s.animation = s.restAnimation + 1;
  // The throw ends any special move: landing from a glide has just started a slide, whose step
  // would otherwise put Rokko down in mid-air on the next tick.
  if (p.kind == KIND_ROKKO) static_cast<Rokko&>(p).moveState = RokkoMove::NONE;
  p.position.y += scaledBy(LAUNCH_DROP);
  p.velocity = RealVec((bits & STOP_X) != 0 ? Real(0.0f) : p.velocity.x, s.launchSpeed);
  p.status = (p.status & ~(ON_OBJECT | PUSHING)) | AIRBORNE;
  p.jumping = 0;
  p.forcedRoll = 0;  // no dash charge survives the throw
  p.animation = character::ANIM_SPRING;
  p.phase = 1;
  if ((bits & TUMBLE) != 0 && p.kind == KIND_ROKKO) {
    p.animation = character::ANIM_WALK;
    p.groundSpeed = scaledBy(TUMBLE_GROUND_SPEED);
    p.flipAngle = Angle(TUMBLE_START);
    p.flipSpeed = Angle(TUMBLE_SPEED);
    p.flipType = TUMBLE_TYPE;
    p.flipCount = static_cast<std::int8_t>((bits & WEAK) != 0 ? 1 : 0);
    if (p.facingLeft()) {
      p.flipAngle = -p.flipAngle;
      p.groundSpeed = -p.groundSpeed;
    }
  }
  if ((bits & LAYER_0) != 0) p.collisionLayer = 0;
  if ((bits & LAYER_1) != 0) p.collisionLayer = 1;
  playCharacterEffect(p, Spring::EFFECT);
}

void springTick(GameObject& object, PlayerTable* table) {
  auto& s = static_cast<Spring&>(object);
  if (table != nullptr) {
    for (const PlayerEntry& entry : table->entries) {
      if (entry.object == nullptr) continue;
      // A spring never moves: its x before this tick is its x now.
      collideSolid(s, entry, s.radius.x, s.radius.y, s.radius.y, s.position.x);
      if ((s.status & playerBit(entry)) != 0) launch(s, static_cast<Character&>(*entry.object));
    }
  }
  s.animate();
  s.markVisible(table);
}

}  // namespace

Spring::Spring(StageWorld&, RealVec startPosition, std::int32_t creationParam)
    : parameter(creationParam) {
  useObjectSpriteSet(*this, ARCHIVE_ID);
  const bool weak = (static_cast<std::uint32_t>(creationParam) & WEAK) != 0;
  launchSpeed = -scaledBy(weak ? WEAK_SPEED : NORMAL_SPEED);
  restAnimation = weak ? WEAK_REST : NORMAL_REST;
  param = creationParam;
  position = startPosition;
  animation = restAnimation;
  layer = LAYER;
  updateRoutine = &springTick;
}

}  // namespace vk
