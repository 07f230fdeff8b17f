// RollTrigger: the first tick records sides as a path switcher does (so a player already on the
// on side rolls at once), then each crossing within the line's length acts.
#include "stages/roll_trigger.h"

#include "characters/character.h"
#include "characters/character_events.h"
#include "core/constants.h"

namespace vk {

namespace {

using namespace RollTriggerParam;
using namespace CharacterStatus;

constexpr float FORCED_ROLL_SPEED = 5.5f;  // base pixels per tick, NO_STEERING on a vertical line
constexpr std::int8_t ROLL_KEPT = 1;       // forcedRoll: keeps rolling
constexpr std::int8_t ROLL_LOCKED = -127;  // forcedRoll: keeps rolling, ignores left and right
constexpr std::uint32_t WALL_ANGLE = 0x40000000u;  // standing on a wall on the character's left

std::uint32_t paramOf(const RollTrigger& t) { return static_cast<std::uint32_t>(t.param); }

// Curls the character unless it already rolls; its feet stay where they were.
void startRolling(Character& p) {
  if (p.has(ROLLING)) return;
  p.status = (p.status & ~PUSHING) | ROLLING;
  p.radius = scaledRadius(character::BALL_RADIUS);
  p.animation = character::ANIM_BALL;
  const Real drop = scaledRadius(character::STANDING_RADIUS).y - p.radius.y;
  p.position.y.setWholePart(p.position.y.floor() + drop);
  playCharacterEffect(p, CharacterEffect::ROLL);
  p.animate();
}

void onCrossing(const RollTrigger& t, Character& p, bool enteredSecond) {
  const std::uint32_t param = paramOf(t);
  if ((param & KEEP_FORCED_ROLL) == 0) {
    if (!t.horizontal() && (param & NO_STEERING) != 0) {
      const Real speed = Real(FORCED_ROLL_SPEED) * Real(SCALE);
      p.groundSpeed = enteredSecond ? speed : -speed;
    }
    p.forcedRoll = (param & NO_STEERING) != 0 ? ROLL_LOCKED : ROLL_KEPT;
    if (t.horizontal() && (param & ONTO_WALL) != 0) {
      p.status &= ~AIRBORNE;
      p.groundAngle = Angle(WALL_ANGLE);
      if (enteredSecond) {
        p.groundSpeed = 0.0f;
        p.velocity.x = 0.0f;
      }
    }
  }
  startRolling(p);
}

void triggerTick(GameObject& object, PlayerTable* table) {
  auto& t = static_cast<RollTrigger&>(object);
  if (table == nullptr) return;
  for (const PlayerEntry& entry : table->entries) {
    if (entry.object == nullptr) continue;
    auto& p = static_cast<Character&>(*entry.object);
    const Crossing crossing = t.cross(entry);
    if (crossing == Crossing::None) continue;
    if (!t.withinLength(p)) continue;
    if ((paramOf(t) & GROUND_ONLY) != 0 && p.has(AIRBORNE)) continue;
    const bool enteredSecond = crossing == Crossing::EnteredSecond;
    const bool on = enteredSecond == ((paramOf(t) & ON_ENTERING_FIRST) == 0);
    if (on) {
      onCrossing(t, p, enteredSecond);
    } else if ((paramOf(t) & KEEP_FORCED_ROLL) == 0) {
      p.forcedRoll = 0;
    }
  }
}

void triggerFirstTick(GameObject& object, PlayerTable* table) {
  static_cast<RollTrigger&>(object).firstTick(table, &triggerTick);
}

}  // namespace

RollTrigger::RollTrigger(StageWorld&, RealVec startPosition, std::int32_t creationParam)
    : CrossingLine(startPosition, static_cast<std::uint32_t>(creationParam)) {
  updateRoutine = &triggerFirstTick;
}

}  // namespace vk
