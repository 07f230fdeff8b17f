// Side flags and crossings of an invisible line.
#include "stages/crossing_line.h"

#include "core/constants.h"

namespace vk {

namespace {

// Indexed by param & LENGTH_MASK; for example, param 0x6 picks 128 base pixels and sets
// HORIZONTAL.
constexpr float HALF_LENGTHS[4] = {32.0f, 64.0f, 128.0f, 256.0f};  // base pixels

}  // namespace

CrossingLine::CrossingLine(RealVec startPosition, std::uint32_t creationParam)
    : halfLength(Real(HALF_LENGTHS[creationParam & CrossingLineParam::LENGTH_MASK]) * Real(SCALE)) {
  position = startPosition;
  param = static_cast<int>(creationParam);
}

// With <=, a player exactly on the line gets flag 1, so cross reports nothing until it moves to
// the first side. A player strictly on the first side also gets flag 1 and is reported
// EnteredFirst, while one on the second side gets 0 and is reported EnteredSecond.
void CrossingLine::recordSides(const PlayerTable& table) {
  const Real c = across(*this);
  for (const PlayerEntry& entry : table.entries) {
    if (entry.object != nullptr) sideFlags[entry.index] = across(*entry.object) <= c ? 1 : 0;
  }
}

// The sides are recorded before perTick runs, so its first cross call already compares against
// them.
void CrossingLine::firstTick(PlayerTable* table, UpdateRoutine perTick) {
  if (table != nullptr) recordSides(*table);
  updateRoutine = perTick;
  perTick(*this, table);
}

Crossing CrossingLine::cross(const PlayerEntry& entry) {
  const Real c = across(*this);
  const Real pc = across(*entry.object);
  std::uint8_t& flag = sideFlags[entry.index];
  if (flag == 0 && pc >= c) {
    flag = 1;
    return Crossing::EnteredSecond;
  }
  if (flag == 1 && pc < c) {
    flag = 0;
    return Crossing::EnteredFirst;
  }
  return Crossing::None;
}

// The interval is half-open. With a = 100 and halfLength 32, a player at 68 is within the length
// and one at 132 is not.
bool CrossingLine::withinLength(const GameObject& p) const {
  const Real a = along(*this);
  const Real pa = along(p);
  return a - halfLength <= pa && pa < a + halfLength;
}

}  // namespace vk
