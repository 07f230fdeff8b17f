// The lap game: side bits, gravity flips at the centre line and the ring bonus.
//
// Comparisons use the unrounded positions. Products wrap as signed 32-bit values; the shift is
// arithmetic, so a negative bonus stays negative.
#include "stages/lap_game.h"

#include "objects/game_object.h"
#include "objects/stage_world.h"

namespace vk {

namespace {

std::int32_t wrappingProduct(std::int32_t a, std::int32_t b) {
  const auto product = static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b);
  return static_cast<std::int32_t>(product);
}

void setSide(std::uint32_t& sides, std::uint32_t bit, bool left) {
  sides = left ? (sides | bit) : (sides & ~bit);
}

void payLap(std::int32_t bonus, std::uint32_t& rings) {
  const std::int32_t total = static_cast<std::int32_t>(rings + static_cast<std::uint32_t>(bonus));
  rings = total < 0 ? 0u : static_cast<std::uint32_t>(total);
}

}  // namespace

void setUpLapGame(const LapFields& fields) {
  *fields.sides = 0;
  *fields.bonus = LAP_START_BONUS;
  *fields.factor = LAP_START_FACTOR;
}

void lapGameTick(const LapFields& fields, StageWorld& world, bool demo) {
  std::uint32_t& sides = *fields.sides;
  std::int32_t& bonus = *fields.bonus;
  std::int32_t& factor = *fields.factor;
  std::uint32_t& rings = *world.counters.ringCount;
  for (const PlayerEntry& entry : world.players.entries) {
    GameObject* p = entry.object;
    if (p == nullptr) continue;
    const std::uint32_t bit = 1u << entry.index;
    const bool left = p->position.x < Real(LAP_CENTRE_X);
    const bool known = (sides & bit) != 0;
    const bool upper = p->position.y < Real(LAP_CENTRE_Y);
    const bool reversed = p->isGravityReversed();
    if (upper && !reversed) {
      if (left == known) continue;
      // Crossed at the top: onto the ceiling, and the bonus grows (or restarts after going
      // negative).
      setSide(sides, bit, left);
      p->setGravityReversed(true);
      bonus = bonus < 0 ? 1 : (wrappingProduct(bonus, factor) >> 8);
    } else if (!upper && reversed) {
      if (left == known) continue;
      // Crossed at the bottom: back to the floor, the lap is paid.
      setSide(sides, bit, left);
      p->setGravityReversed(false);
      factor += LAP_FACTOR_RAISE;
      if (known && !left && demo) {
        rings = LAP_DEMO_RINGS;
      } else {
        payLap(bonus, rings);
      }
    } else {
      setSide(sides, bit, left);
    }
  }
  factor -= 1;
  if (factor < LAP_FACTOR_FLOOR) factor = LAP_FACTOR_FLOOR;
}

const StageGame LAP_GAME = {&setUpLapGame, &lapGameTick};

}  // namespace vk
