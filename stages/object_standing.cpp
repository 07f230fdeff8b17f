// The shared standing routines. The character interface used here is the one stage objects may
// use: status, position, velocity, groundSpeed, groundAngle, standingOn, phase, specialState(),
// touchDown() and pushTo().
#include "stages/object_standing.h"

#include "characters/character.h"
#include "core/constants.h"

namespace vk {

namespace {

using namespace CharacterStatus;

// Landing tolerance above the top, and the depth below the feet-plus-tolerance still caught.
constexpr float LAND_ABOVE = 4.0f;   // base pixels
constexpr float LAND_BELOW = 16.0f;  // base pixels: 12 inside the object plus the 4 above
// Rokko's sliding state: it stays on an object even while airborne.
constexpr std::uint8_t SLIDING = 3;

Real overlap(const GameObject& object, const GameObject& p, Real w) {
  return (w + p.position.x.floor()) - object.position.x.floor();
}

bool keepsContact(GameObject& p) {
  return p.specialState() == SLIDING || (p.status & AIRBORNE) == 0;
}

}  // namespace

int overlapX(const GameObject& object, const GameObject& p, Real w, Real width) {
  const Real r = overlap(object, p, w);
  return (r >= Real(0.0f) && r < width) ? static_cast<int>(r.value()) : -1;
}

int overlapXInclusive(const GameObject& object, const GameObject& p, Real w, Real width) {
  const Real r = overlap(object, p, w);
  return (r >= Real(0.0f) && r <= width) ? static_cast<int>(r.value()) : -1;
}

namespace {

// r >= 0 keeps the player on; otherwise it is released.
int keepOrRelease(GameObject& object, const PlayerEntry& entry, int r, bool fallOff) {
  if (r >= 0) return r;
  GameObject& p = *entry.object;
  p.status &= ~ON_OBJECT;
  if (fallOff) p.status = (p.status & ~PUSHING) | AIRBORNE;
  object.status &= ~playerBit(entry);
  return -1;
}

}  // namespace

int stillOn(GameObject& object, const PlayerEntry& entry, Real w, Real width, bool fallOff) {
  GameObject& p = *entry.object;
  return keepOrRelease(object, entry, keepsContact(p) ? overlapX(object, p, w, width) : -1, fallOff);
}

int stillOnSolid(GameObject& object, const PlayerEntry& entry, Real w, Real width) {
  GameObject& p = *entry.object;
  return keepOrRelease(object, entry, keepsContact(p) ? overlapXInclusive(object, p, w, width) : -1,
                       true);
}

void carry(GameObject& object, const PlayerEntry& entry, Real t, Real previousX) {
  GameObject& p = *entry.object;
  const Real targetY = (object.position.y.floor() - t) - p.radius.y;
  const Real targetX = p.position.x.floor() + (object.position.x.floor() - previousX.floor());
  p.pushTo(RealVec(targetX, targetY), BLOCKED_BELOW);
  // Squeezed off the top by terrain: let go without touching AIRBORNE (w = 0 always fails).
  if ((p.status & AIRBORNE) != 0 && p.specialState() != SLIDING) {
    stillOn(object, entry, Real(0.0f), Real(0.0f), false);
  }
}

void tryLand(GameObject& object, const PlayerEntry& entry, Real w, Real t) {
  GameObject& p = *entry.object;
  if (p.velocity.y < Real(0.0f)) return;
  if (overlapX(object, p, w, w + w) < 0) return;
  if (landTest(object, entry, t)) attach(object, entry);
}

bool landTest(GameObject& object, const PlayerEntry& entry, Real t) {
  GameObject& p = *entry.object;
  const Real above = Real(LAND_ABOVE) * Real(SCALE);
  const Real d = (object.position.y.floor() - t) - (p.position.y.floor() + p.radius.y + above);
  if (d > Real(0.0f) || d < -(Real(LAND_BELOW) * Real(SCALE))) return false;
  if (p.phase >= 3) return false;
  p.pushTo(RealVec(p.position.x.floor(), p.position.y.floor() + d + above), BLOCKED_BELOW);
  return true;
}

void attach(GameObject& object, const PlayerEntry& entry) {
  GameObject& p = *entry.object;
  if ((p.status & ON_OBJECT) != 0 && p.standingOn != nullptr) {
    p.standingOn->status &= ~playerBit(entry);
  }
  p.standingOn = &object;
  p.groundAngle = Angle(0);
  p.velocity.y = 0.0f;
  p.groundSpeed = p.velocity.x;
  if (p.specialState() != SLIDING && (p.status & AIRBORNE) != 0) p.touchDown();
  p.status |= ON_OBJECT;
  object.status |= playerBit(entry);
}

void standOnObject(GameObject& object, PlayerTable* table, Real w, Real t, Real previousX) {
  if (table == nullptr) return;
  for (const PlayerEntry& entry : table->entries) {
    if (entry.object == nullptr) continue;
    if ((object.status & playerBit(entry)) != 0) {
      if (stillOn(object, entry, w, w + w, true) >= 0) carry(object, entry, t, previousX);
    } else {
      tryLand(object, entry, w, t);
    }
  }
}

}  // namespace vk
