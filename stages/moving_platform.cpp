// MovingPlatform's tick: move with the oscillator, sink while stood on, then keep, carry and land
// players with the shared standing routines.
#include "stages/moving_platform.h"

#include "core/constants.h"
#include "stages/object_sprites.h"
#include "stages/object_standing.h"

namespace vk {

namespace {

using namespace MovingPlatformParam;

constexpr float REVERSE_SPAN = 64.0f;        // base pixels: reversed offset = span - value
constexpr float SINK_DEPTH = 4.0f;           // base pixels at a full quarter turn
constexpr std::uint32_t SINK_STEP = 0x4000000u;     // per tick: 16 ticks to sink fully
constexpr std::uint32_t SINK_FULL = 0x40000000u;    // a quarter turn

Real offsetOf(const MovingPlatform& m, int oscillator) {
  const Real value = m.oscillators->value(oscillator).floor();
  if ((static_cast<std::uint32_t>(m.param) & REVERSED) != 0) {
    return Real(REVERSE_SPAN) * Real(SCALE) - value;
  }
  return value;
}

void sink(MovingPlatform& m) {
  if ((m.status & STANDING_PLAYERS) != 0) {
    if (m.sinkAngle != Angle(SINK_FULL)) m.sinkAngle += Angle(SINK_STEP);
  } else if (m.sinkAngle != Angle(0)) {
    m.sinkAngle -= Angle(SINK_STEP);
  }
  m.position.y = m.baseY + Real(SINK_DEPTH) * Real(SCALE) * sinOf(m.sinkAngle);
}

void platformTick(GameObject& object, PlayerTable* table) {
  auto& m = static_cast<MovingPlatform&>(object);
  const Real previousX = m.position.x;
  const RealVec home = m.textureOffset;
  switch (static_cast<std::uint32_t>(m.param) & KIND_MASK) {
    case HORIZONTAL_6:
    case HORIZONTAL_7: {
      const int oscillator = (static_cast<std::uint32_t>(m.param) & KIND_MASK) == HORIZONTAL_6 ? 6 : 7;
      m.position.x.setWholePart(home.x + offsetOf(m, oscillator));
      sink(m);
      break;
    }
    case VERTICAL_6:
    case VERTICAL_7: {
      const int oscillator = (static_cast<std::uint32_t>(m.param) & KIND_MASK) == VERTICAL_6 ? 6 : 7;
      m.baseY.setWholePart(home.y - offsetOf(m, oscillator));
      m.position.y = m.baseY;
      break;
    }
    default:
      sink(m);
      break;
  }
  standOnObject(m, table, m.radius.x, m.radius.y, previousX);
  m.markVisible(table);
}

}  // namespace

MovingPlatform::MovingPlatform(StageWorld& world, RealVec startPosition, std::int32_t creationParam)
    : oscillators(&world.oscillators) {
  setUpMovingObject(*this, ARCHIVE_ID, startPosition, creationParam, LAYER, &platformTick);
  baseY = startPosition.y;
}

}  // namespace vk
