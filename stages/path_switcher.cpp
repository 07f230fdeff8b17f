// PathSwitcher: first tick records each player's opposite side, so that the per-tick routine
// applies the side each player stands on; then it switches players as they cross.
#include "stages/path_switcher.h"

#include "characters/character.h"
#include "core/constants.h"

namespace vk {

namespace {

using namespace PathSwitcherParam;

constexpr float HALF_LENGTHS[4] = {32.0f, 64.0f, 128.0f, 256.0f};

std::uint32_t paramOf(const PathSwitcher& s) { return static_cast<std::uint32_t>(s.param); }

// Coordinate across the line (c) and along it (a).
Real across(const PathSwitcher& s, const GameObject& o) {
  return (paramOf(s) & HORIZONTAL) != 0 ? o.position.y : o.position.x;
}
Real along(const PathSwitcher& s, const GameObject& o) {
  return (paramOf(s) & HORIZONTAL) != 0 ? o.position.x : o.position.y;
}

void applySide(const PathSwitcher& s, Character& p, bool second) {
  const std::uint32_t param = paramOf(s);
  if ((param & WIDE_COLLISION) != 0) {
    p.collisionLayer = static_cast<int>((param >> (second ? 16 : 8)) & 0xFF);
  } else {
    p.collisionLayer = (param & (second ? SECOND_COLLISION : FIRST_COLLISION)) != 0 ? 1 : 0;
  }
  if ((param & WIDE_DRAWING) != 0) {
    p.layer = static_cast<int>((param >> (second ? 28 : 24)) & 0x7);
  } else {
    p.layer = (param & (second ? SECOND_FRONT : FIRST_FRONT)) != 0 ? 1 : 3;
  }
}

void switcherTick(GameObject& object, PlayerTable* table) {
  auto& s = static_cast<PathSwitcher&>(object);
  if (table == nullptr) return;
  const Real c = across(s, s);
  const Real a = along(s, s);
  for (int i = 0; i < PLAYER_TABLE_SIZE; ++i) {
    GameObject* o = table->entries[i].object;
    if (o == nullptr) continue;
    auto& p = static_cast<Character&>(*o);
    const Real pc = across(s, p);
    bool second;
    if (s.sideFlags[i] == 0 && pc >= c) {
      s.sideFlags[i] = 1;
      second = true;
    } else if (s.sideFlags[i] == 1 && pc < c) {
      s.sideFlags[i] = 0;
      second = false;
    } else {
      continue;
    }
    const Real pa = along(s, p);
    if (!(a - s.halfLength <= pa && pa < a + s.halfLength)) continue;
    if ((paramOf(s) & GROUND_ONLY) != 0 && p.has(CharacterStatus::AIRBORNE)) continue;
    if (!((pc - c).abs() < Real(64.0f) * Real(SCALE))) continue;
    applySide(s, p, second);
  }
}

void switcherFirstTick(GameObject& object, PlayerTable* table) {
  auto& s = static_cast<PathSwitcher&>(object);
  if (table != nullptr) {
    const Real c = across(s, s);
    for (int i = 0; i < PLAYER_TABLE_SIZE; ++i) {
      const GameObject* p = table->entries[i].object;
      if (p != nullptr) s.sideFlags[i] = across(s, *p) <= c ? 1 : 0;
    }
  }
  s.updateRoutine = &switcherTick;
  switcherTick(object, table);
}

}  // namespace

PathSwitcher::PathSwitcher(RealVec startPosition, std::uint32_t creationParam)
    : halfLength(Real(HALF_LENGTHS[creationParam & LENGTH_MASK]) * Real(SCALE)) {
  position = startPosition;
  param = static_cast<int>(creationParam);
  updateRoutine = &switcherFirstTick;
}

}  // namespace vk
