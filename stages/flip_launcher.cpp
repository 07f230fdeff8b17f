// FlipLauncher's launch test. All comparisons are on unrounded positions and speeds.
#include "stages/flip_launcher.h"

#include "characters/character.h"
#include "core/constants.h"

namespace vk {

namespace {

using namespace CharacterStatus;

// The catch box around the launcher, base pixels: x in [-16, 16), y from 14 above to 32 below.
constexpr float REACH_X = 16.0f;
constexpr float REACH_ABOVE = 14.0f;
constexpr float REACH_BELOW = 32.0f;
// Speeds, base pixels per tick: the least running speed, and the kick forward and up.
constexpr float MIN_SPEED = 4.0f;
constexpr float KICK_FORWARD = 4.0f;
constexpr float KICK_UP = 7.0f;
// The tumble: one forward turn from a small start angle, drawn with type 5's mirroring.
constexpr std::uint32_t TUMBLE_START = 0x1000000u;
constexpr std::uint32_t TUMBLE_SPEED = 0x4000000u;  // per tick
constexpr std::int8_t TUMBLE_TYPE = 5;

Real scaledBy(float base) { return Real(base) * Real(SCALE); }

void launchTest(const GameObject& launcher, Character& p) {
  if (p.has(AIRBORNE)) return;
  const Real r = (p.position.x + scaledBy(REACH_X)) - launcher.position.x;
  if (r < Real(0.0f) || r >= scaledBy(REACH_X + REACH_X)) return;
  const Real dy = p.position.y - launcher.position.y;
  if (dy < -scaledBy(REACH_ABOVE) || dy > scaledBy(REACH_BELOW)) return;
  if (p.kind != KIND_ROKKO) return;
  if ((launcher.status & FlipLauncherParam::LEFT) == 0) {
    if (p.velocity.x < scaledBy(MIN_SPEED)) return;
    p.velocity = RealVec(p.velocity.x + scaledBy(KICK_FORWARD), p.velocity.y - scaledBy(KICK_UP));
  } else {
    if (p.velocity.x > -scaledBy(MIN_SPEED)) return;
    p.velocity = RealVec(p.velocity.x - scaledBy(KICK_FORWARD), p.velocity.y - scaledBy(KICK_UP));
  }
  // Not a jump: jumping and ROLLING stay as they were.
  p.status |= AIRBORNE;
  p.phase = 1;
  p.animation = character::ANIM_WALK;
  p.flipAngle = Angle(TUMBLE_START);
  p.flipCount = 0;
  p.flipSpeed = Angle(TUMBLE_SPEED);
  p.flipType = TUMBLE_TYPE;
}

void launcherTick(GameObject& object, PlayerTable* table) {
  if (table == nullptr) return;
  for (const PlayerEntry& entry : table->entries) {
    if (entry.object != nullptr) launchTest(object, static_cast<Character&>(*entry.object));
  }
}

}  // namespace

FlipLauncher::FlipLauncher(StageWorld&, RealVec startPosition, std::int32_t creationParam) {
  status = static_cast<std::uint32_t>(creationParam) & FlipLauncherParam::LEFT;
  position = startPosition;
  updateRoutine = &launcherTick;
}

}  // namespace vk
