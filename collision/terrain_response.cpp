// Terrain response on the ground (one routine per ground mode) and in the air (one case per
// direction of motion). Corrections replace the whole part of a coordinate and keep its fraction.
#include "collision/terrain_response.h"

#include "characters/character.h"
#include "characters/character_events.h"
#include "collision/terrain_sensors.h"
#include "core/constants.h"
#include "core/exact_math.h"

namespace vk {

namespace {

using namespace CharacterStatus;

// True when the angle is at least limit away from level on either side. For example, with limit
// 0x20000000 both +45 and -45 degrees count.
bool signedAtOrBeyond(Angle a, std::uint32_t limit) {
  return a <= -Angle(limit) || a >= Angle(limit);
}

// Builds a probe request: the starting distance, the mask of segment flags it sees, and the angle
// the sensors start from.
SensorResult query(Real range, std::uint8_t mask, Angle angle) {
  SensorResult r;
  r.distance = range;
  r.flags = mask;
  r.angle = angle;
  return r;
}

// Replaces only the whole part of the coordinate and keeps its fraction.
void setWhole(Real& coordinate, Real whole) { coordinate.setWholePart(whole); }

Real sideReach() { return scaled(character::SIDE_REACH).floor(); }

}  // namespace

// Rounds an angle into quarter turns centred on the axes by adding an eighth turn and keeping the
// top two bits. The ±2 steps put the exact diagonals on the floor side. For example, 0x20000000
// gives 0x3FFFFFFE and so mode 0; 0x20000002 gives mode 0x40000000; 0xE0000000 (-45 degrees) wraps
// to mode 0.
std::uint32_t groundModeOf(Angle a) {
  const auto u = static_cast<std::uint32_t>(a.raw());
  std::uint32_t r;
  if (static_cast<std::int32_t>(u + 0x20000000u) < 0) {
    r = a.raw() < 0 ? u - 2u : u;
    r = r + 0x20000000u;
  } else {
    r = a.raw() < 0 ? u + 2u : u;
    r = r + 0x1FFFFFFEu;
  }
  return r & 0xC0000000u;
}

// The wall modes probe with the radius swapped and measure the gap against the vertical speed. The
// floor and ceiling modes use the upright radius and the horizontal speed.
void collideOnGround(Character& c) {
  const std::uint32_t mode = groundModeOf(c.groundAngle);
  const RealVec upright(c.radius.x, c.radius.y);
  const RealVec sideways(c.radius.y, c.radius.x);
  SensorResult r;
  Real d;
  Real speed;
  switch (mode) {
    case GroundMode::FLOOR:
      r = query(SENSOR_RANGE(), CollisionFlags::FLOOR, c.groundAngle);
      d = floorSensorPair(c.sensorBody(), r, upright);
      speed = c.velocity.x;
      break;
    case GroundMode::LEFT_WALL:
      r = query(SENSOR_RANGE(), CollisionFlags::LEFT_WALL, c.groundAngle);
      d = leftWallSensorPair(c.sensorBody(), r, sideways);
      speed = c.velocity.y;
      break;
    case GroundMode::CEILING:
      r = query(SENSOR_RANGE(), CollisionFlags::CEILING, c.groundAngle);
      d = ceilingSensorPair(c.sensorBody(), r, upright);
      speed = c.velocity.x;
      break;
    default:
      r = query(SENSOR_RANGE(), CollisionFlags::RIGHT_WALL, c.groundAngle);
      d = rightWallSensorPair(c.sensorBody(), r, sideways);
      speed = c.velocity.y;
      break;
  }
  // The sensor's angle becomes the ground angle before the latch below may force it back to 0.
  c.groundAngle = r.angle;

  if (mode == GroundMode::FLOOR) {
    // Running onto a steep surface that is also a wall latches the character upright until the
    // floor under it is back within 45 degrees.
    const bool steep = signedAtOrBeyond(r.angle, 0x30000000u);
    const bool wall = (r.flags & (CollisionFlags::LEFT_WALL | CollisionFlags::RIGHT_WALL)) != 0;
    if (steep && wall && (c.prevSensorAngleLeft + c.prevSensorAngleRight) != Angle(0)) {
      if (c.steepLatch == 0) characterEvent(c, "steep");
      c.steepLatch = 1;
    }
    if (c.steepLatch == 1) {
      // While latched, the ground angle and both sensor angles are held at 0 as long as the floor
      // stays 45 degrees or more from level.
      if (signedAtOrBeyond(r.angle, 0x20000000u)) {
        c.groundAngle = Angle(0);
        c.sensorAngleRight = Angle(0);
        c.sensorAngleLeft = Angle(0);
      } else {
        c.steepLatch = 0;
      }
    }
  } else {
    c.steepLatch = 0;
  }

  const Real zero;
  // A zero distance means already in contact. A positive gap is followed only up to the floor of
  // the speed's size plus 4 scaled, capped at 14 scaled. For example, with SCALE at 1, a speed of
  // 6.7 allows 10 and a speed of 12 allows 14; a larger gap leaves the ground.
  if (d == zero) return;
  if (d > zero) {
    Real limit = speed.floor().abs() + Real(4.0f) * Real(SCALE);
    const Real cap = Real(14.0f) * Real(SCALE);
    if (limit > cap) limit = cap;
    if (d > limit) {
      c.status = (c.status & ~PUSHING) | AIRBORNE;
      c.playingAnimation = 1;
      characterEvent(c, "leave");
      return;
    }
  } else if (d < -(Real(14.0f) * Real(SCALE))) {
    return;
  }
  // The sign of each correction depends on which side of the body the surface lies.
  switch (mode) {
    case GroundMode::FLOOR: setWhole(c.position.y, c.position.y.floor() + d); break;
    case GroundMode::LEFT_WALL: setWhole(c.position.x, c.position.x.floor() - d); break;
    case GroundMode::CEILING: setWhole(c.position.y, c.position.y.floor() - d); break;
    default: setWhole(c.position.x, c.position.x.floor() + d); break;
  }
}

namespace {

// The air response of both variants; gliding changes wall, landing and ceiling handling.
class AirResponse {
 public:
  // A null glideContacts selects the plain air response.
  AirResponse(Character& c, std::uint32_t* glideContacts) : c_(c), glide_(glideContacts) {}

  void run() {
    // The velocity's direction minus an eighth turn, cut to its top two bits, picks the case with
    // the diagonals as borders. For example, straight down gives 0 (falling), straight right gives
    // 0xC0000000 (sideways right), and exactly down-right also gives 0.
    const Angle direction =
        Angle::fromRadians(exactAtan2(c_.velocity.y.value(), c_.velocity.x.value()));
    const std::uint32_t q = static_cast<std::uint32_t>((direction - Angle(0x20000000u)).raw()) & 0xC0000000u;
    switch (q) {
      case 0x00000000u: falling(); break;
      case 0x40000000u: sideways(true); break;
      case 0x80000000u: rising(); break;
      default: sideways(false); break;
    }
  }

 private:
  bool gliding() const { return glide_ != nullptr; }

  // Only a negative distance, an overlap, counts; that pushes the body out and stops horizontal
  // motion. Both wall probes store their angle in sensorAngleRight.
  bool leftWall() {
    SensorResult r = query(SENSOR_RANGE(), CollisionFlags::LEFT_WALL, c_.sensorAngleRight);
    const Real d = leftWallSensor(c_.world->collision, c_.position, c_.collisionLayer, r, sideReach());
    c_.sensorAngleRight = r.angle;
    if (!(d < Real(0.0f))) return false;
    setWhole(c_.position.x, c_.position.x.floor() - d);
    c_.velocity.x = 0.0f;
    wallTouched();
    return true;
  }

  bool rightWall() {
    SensorResult r = query(SENSOR_RANGE(), CollisionFlags::RIGHT_WALL, c_.sensorAngleRight);
    const Real d = rightWallSensor(c_.world->collision, c_.position, c_.collisionLayer, r, sideReach());
    c_.sensorAngleRight = r.angle;
    if (!(d < Real(0.0f))) return false;
    setWhole(c_.position.x, c_.position.x.floor() + d);
    c_.velocity.x = 0.0f;
    wallTouched();
    return true;
  }

  void wallTouched() {
    // When gliding, sets bit 0x20 in the caller's glide contacts.
    if (gliding()) *glide_ |= 0x20u;
    characterEvent(c_, "wall");
  }

  // True when the head hit a ceiling; angle_ holds its angle. While gravity is reversed the head
  // points down the screen: the pairs below the body look for a floor, the angle is mirrored and
  // the correction goes the other way.
  bool head(Real ceilingRange) {
    const bool reversed = c_.gravityReversed != 0;
    const std::uint8_t mask = reversed ? CollisionFlags::FLOOR : CollisionFlags::CEILING;
    // The first try reaches only as far as the last vertical move; the sensor range passed in is
    // the fallback.
    SensorResult r = query(-c_.lastMove.y, mask, angle_);
    bool hit = reversed ? landingSensorPair(c_.sensorBody(), r, c_.radius)
                        : headSensorPair(c_.sensorBody(), r, c_.radius);
    if (!hit) {
      r = query(ceilingRange, mask, angle_);
      if (reversed) {
        floorSensorPair(c_.sensorBody(), r, c_.radius);
      } else {
        ceilingSensorPair(c_.sensorBody(), r, c_.radius);
      }
      hit = r.distance < Real(0.0f);
    }
    // angle_ is kept even on a miss, so the next probe in this run starts from it.
    angle_ = r.angle;
    if (!hit) return false;
    if (reversed) {
      angle_ = mirrorAngle(angle_);
      setWhole(c_.position.y, c_.position.y.floor() + r.distance);
    } else {
      setWhole(c_.position.y, c_.position.y.floor() - r.distance);
    }
    characterEvent(c_, "ceiling");
    return true;
  }

  // True when a floor was reached; the feet are then on it and angle_ holds its angle.
  // deepFalling selects the falling case's depth rule for the fallback pair. While gravity is
  // reversed the feet point up the screen: the pairs above the body look for a ceiling.
  bool landing(Real floorRange, bool deepFalling) {
    const bool reversed = c_.gravityReversed != 0;
    const std::uint8_t mask = reversed ? CollisionFlags::CEILING : CollisionFlags::FLOOR;
    SensorResult r = query(-c_.lastMove.y, mask, angle_);
    bool hit = reversed ? headSensorPair(c_.sensorBody(), r, c_.radius)
                        : landingSensorPair(c_.sensorBody(), r, c_.radius);
    if (!hit) {
      r = query(floorRange, mask, angle_);
      if (reversed) {
        ceilingSensorPair(c_.sensorBody(), r, c_.radius);
      } else {
        floorSensorPair(c_.sensorBody(), r, c_.radius);
      }
      hit = r.distance < Real(0.0f);
      if (hit && deepFalling) {
        // In a plain fall, a fallback hit counts only if at least one sensor's overlap is no
        // deeper than the floor of the vertical speed plus 8 scaled. For example, with SCALE at 1
        // and a speed of 5.5, depth is -13: -10 lands, while -15 on both sensors does not.
        const Real depth = -(c_.velocity.y.floor() + Real(8.0f) * Real(SCALE));
        hit = r.distance >= depth || r.other >= depth;
      }
    }
    angle_ = r.angle;
    if (!hit) return false;
    if (reversed) {
      angle_ = mirrorAngle(angle_);
      setWhole(c_.position.y, c_.position.y.floor() - r.distance);
    } else {
      setWhole(c_.position.y, c_.position.y.floor() + r.distance);
    }
    c_.groundAngle = angle_;
    return true;
  }

  // A glide never calls land(); it only stops sinking and clears bit 0x02, and leaves the reaction
  // to the caller.
  void glideLanded() {
    c_.velocity.y = 0.0f;
    *glide_ &= ~0x02u;
  }

  void falling() {
    // The walls are resolved first, so the landing probe uses the corrected x.
    leftWall();
    rightWall();
    if (!landing(SENSOR_RANGE(), !gliding())) return;
    if (gliding()) {
      glideLanded();
      return;
    }
    const Angle a = angle_.abs();
    // From 45 to 135 degrees, the capped fall speed becomes the ground speed; from 22.5 to 45 or
    // 135 to 157.5, half of it does. On flatter ground the horizontal speed carries on.
    if (a >= Angle(0x20000000u) && a < Angle(0x60000000u)) {
      const Real cap = Real(15.75f) * Real(SCALE);
      c_.velocity = RealVec(0.0f, c_.velocity.y < cap ? c_.velocity.y : cap);
      c_.land(true, false);
      c_.groundSpeed = angle_ < Angle(0) ? -c_.velocity.y : c_.velocity.y;
    } else if ((a >= Angle(0x10000000u) && a < Angle(0x20000000u)) ||
               (a >= Angle(0x60000000u) && a < Angle(0x70000000u))) {
      c_.velocity = RealVec(c_.velocity.x, c_.velocity.y / Real(2.0f));
      c_.land(true, false);
      c_.groundSpeed = angle_ < Angle(0) ? -c_.velocity.y : c_.velocity.y;
    } else {
      c_.velocity = RealVec(c_.velocity.x, 0.0f);
      c_.groundSpeed = c_.velocity.x;
      c_.land(true, false);
    }
  }

  void sideways(bool left) {
    // Outside a glide, the ceiling and floor probes here reach a quarter further than the plain
    // range.
    const Real wider = gliding() ? SENSOR_RANGE() : Real(1.25f) * SENSOR_RANGE();
    const bool wallHit = left ? leftWall() : rightWall();
    if (wallHit && !gliding()) c_.groundSpeed = c_.velocity.y;
    if (head(wider)) {
      if (c_.velocity.y < Real(0.0f)) c_.velocity.y = 0.0f;
      return;
    }
    // While moving upwards the floor is not probed at all.
    if (c_.velocity.y < Real(0.0f)) return;
    if (!landing(wider, false)) return;
    if (gliding()) {
      glideLanded();
      return;
    }
    c_.velocity = RealVec(c_.velocity.x, 0.0f);
    c_.groundSpeed = c_.velocity.x;
    c_.land(true, false);
  }

  void rising() {
    leftWall();
    rightWall();
    if (!head(SENSOR_RANGE())) return;
    const Angle a = angle_.abs();
    // Only outside a glide can a ceiling between 45 and 135 degrees be landed on. Any other
    // ceiling just stops the rise.
    if (!gliding() && a >= Angle(0x20000000u) && a < Angle(0x60000000u)) {
      // A steep ceiling catches the character: it runs on along it.
      c_.groundAngle = angle_;
      c_.land(true, false);
      c_.groundSpeed = angle_ < Angle(0) ? -c_.velocity.y : c_.velocity.y;
    } else {
      c_.velocity.y = 0.0f;
    }
  }

  Character& c_;
  std::uint32_t* glide_;
  // Each call builds a new response, so this starts at Angle(1) every time and carries only
  // between the probes of one call.
  Angle angle_{1};
};

}  // namespace

void collideInAir(Character& c) { AirResponse(c, nullptr).run(); }

// Takes a reference, so the glide path always has somewhere to record its contacts.
void collideInAirGliding(Character& c, std::uint32_t& glideContacts) {
  AirResponse(c, &glideContacts).run();
}

}  // namespace vk
