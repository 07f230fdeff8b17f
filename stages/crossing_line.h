// CrossingLine: the invisible line that path switchers and roll triggers share. It tells, per
// player, when the player crosses from one side to the other.
//
// c is the coordinate across the line (x for a vertical line, y for a horizontal one), a the one
// along it. The first side is where c < the line's c (left, or above), the second side where
// c >= it. Creation parameter bits 0..1 choose the half length, bit 2 a horizontal line.
#pragma once

#include <cstdint>

#include "objects/game_object.h"

namespace vk {

namespace CrossingLineParam {
inline constexpr std::uint32_t LENGTH_MASK = 0x3;  // half length 32, 64, 128 or 256 (x SCALE)
inline constexpr std::uint32_t HORIZONTAL = 0x4;   // sides above/below instead of left/right
}  // namespace CrossingLineParam

enum class Crossing { None, EnteredFirst, EnteredSecond };

class CrossingLine : public GameObject {
 public:
  CrossingLine(RealVec position, std::uint32_t param);

  bool horizontal() const { return (static_cast<std::uint32_t>(param) & CrossingLineParam::HORIZONTAL) != 0; }
  Real across(const GameObject& o) const { return horizontal() ? o.position.y : o.position.x; }
  Real along(const GameObject& o) const { return horizontal() ? o.position.x : o.position.y; }

  // First tick: each present player's flag is set to the side opposite the one it stands on
  // (1 when its c <= the line's c), so the first crossing test finds every player that stands
  // strictly on a side as having just entered it.
  void recordSides(const PlayerTable& table);
  // The first-tick routine's body: records the sides, then makes perTick the routine for good and
  // runs it at once.
  void firstTick(PlayerTable* table, UpdateRoutine perTick);
  // Updates the player's side flag and reports a crossing; flags change whatever else holds.
  Crossing cross(const PlayerEntry& entry);
  // The line's a - halfLength <= p's a < the line's a + halfLength.
  bool withinLength(const GameObject& p) const;

  Real halfLength;
  std::uint8_t sideFlags[PLAYER_TABLE_SIZE] = {};  // 1: the player last entered the second side
};

}  // namespace vk
