// PathSwitcher: first tick records each player's opposite side, so that the per-tick routine
// applies the side each player stands on; then it switches players as they cross.
#include "stages/path_switcher.h"

#include "characters/character.h"
#include "core/constants.h"

namespace vk {

namespace {

using namespace PathSwitcherParam;

// A player whose across coordinate is this far from the line or more is not switched (it was
// placed there rather than running across).
constexpr float SWITCH_REACH = 64.0f;  // base pixels

void applySide(const PathSwitcher& s, Character& p, bool second) {
  const auto param = static_cast<std::uint32_t>(s.param);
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
  for (const PlayerEntry& entry : table->entries) {
    if (entry.object == nullptr) continue;
    auto& p = static_cast<Character&>(*entry.object);
    const Crossing crossing = s.cross(entry);
    if (crossing == Crossing::None) continue;
    if (!s.withinLength(p)) continue;
    if ((static_cast<std::uint32_t>(s.param) & GROUND_ONLY) != 0 &&
        p.has(CharacterStatus::AIRBORNE)) {
      continue;
    }
    if (!((s.across(p) - s.across(s)).abs() < Real(SWITCH_REACH) * Real(SCALE))) continue;
    applySide(s, p, crossing == Crossing::EnteredSecond);
  }
}

void switcherFirstTick(GameObject& object, PlayerTable* table) {
  static_cast<PathSwitcher&>(object).firstTick(table, &switcherTick);
}

}  // namespace

PathSwitcher::PathSwitcher(StageWorld&, RealVec startPosition, std::int32_t creationParam)
    : CrossingLine(startPosition, static_cast<std::uint32_t>(creationParam)) {
  updateRoutine = &switcherFirstTick;
}

}  // namespace vk
